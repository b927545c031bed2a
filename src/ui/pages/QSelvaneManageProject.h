#pragma once

#include "QSelvanePopup.h"

class QSelvaneButton;

// "MANAGE PROJECT": the project's name and four large buttons, Delete, Create,
// Copy To and Close. The popup closes as soon as one is pressed and only
// records which; its opener acts on choice() from its popupClosed() slot. It
// sends nothing to the device.
//
//   auto* manage = new QSelvaneManageProject(page);
//   manage->setCopyDisabled(drive != "internal");   // before setupUi
//   manage->setProjectName(name);                    // before setupUi
//   manage->setupUi();
//   ... connect popupClosed, showCentredOver(page)
//
// Closed without a button (a press outside it, or cancel()), choice() stays
// ChoiceNone.
class QSelvaneManageProject : public QSelvanePopup
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneManageProject)

public:
    enum Choice : int
    {
        ChoiceNone = 0,
        ChoiceDelete = 1,
        ChoiceCreate = 2,
        ChoiceRename = 3,
        ChoiceCopyTo = 4,
        ChoiceImportTo = 5,
        ChoiceClose = 6
    };

    explicit QSelvaneManageProject(QWidget* parent = nullptr);
    ~QSelvaneManageProject() override;

    void setProjectName(const QString& name) { m_projectName = name; }
    // Greys Copy To out and leaves it unconnected.
    void setCopyDisabled(bool disabled) { m_copyDisabled = disabled; }
    void setupUi();
    int choice() const { return m_choice; }

private slots:
    void slot_onClicked_btn_Delete();
    void slot_onClicked_btn_Create();
    // No button leads here: the popup offers no renaming or import.
    void slot_onClicked_btn_Rename();
    void slot_onClicked_btn_CopyTo();
    void slot_onClicked_btn_ImportTo();
    void slot_onClicked_btn_Close();

private:
    void closeWith(Choice choice);

    bool m_copyDisabled = false;
    QString m_projectName;
    int m_choice = ChoiceNone;
    QSelvaneButton* m_deleteButton = nullptr;
    QSelvaneButton* m_createButton = nullptr;
    QSelvaneButton* m_copyToButton = nullptr;
    QSelvaneButton* m_closeButton = nullptr;
};

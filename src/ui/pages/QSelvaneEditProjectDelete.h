#pragma once

#include "QSelvanePopup.h"

class QLabel;
class QSelvaneButton;
class QSelvaneSwitch;

// "DELETE PROJECT": deletes only the recordings of a project ("Records") or the
// project with its recordings ("Records + Project"). The operator chooses with
// one of two switches, confirms with a third, and only then sees OK; a new
// choice asks for a new confirmation. Cancel closes at any time. It sends
// nothing: its opener acts on result() 0 and recordsOnly().
//
//   auto* ask = new QSelvaneEditProjectDelete(page);
//   ask->setProjectName(name);       // before setupUi
//   ask->setupUi();
//   ... connect popupClosed, showCentredOver(page)
class QSelvaneEditProjectDelete : public QSelvanePopup
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneEditProjectDelete)

public:
    explicit QSelvaneEditProjectDelete(QWidget* parent = nullptr);
    ~QSelvaneEditProjectDelete() override;

    void setProjectName(const QString& name) { m_projectName = name; }
    void setupUi();
    // 0 when OK closed the popup, else 1.
    int result() const { return QSelvanePopup::result; }
    // True after "Records" was chosen; false before any choice and after
    // "Records + Project".
    bool recordsOnly() const { return m_recordsOnly; }

private slots:
    void slot_onClicked_btn_Delete();
    void slot_onClicked_btn_Cancel();
    void slot_onClicked_choices();
    void slot_onClicked_confirm();

private:
    // A choice is made and waits for its confirmation: OK hidden.
    void showUnconfirmed();

    QString m_projectName;
    bool m_recordsOnly = false;
    QSelvaneSwitch* m_recordsProjectSwitch = nullptr;
    QSelvaneSwitch* m_recordsSwitch = nullptr;
    QSelvaneSwitch* m_confirmSwitch = nullptr;
    QSelvaneButton* m_okButton = nullptr;
    QSelvaneButton* m_cancelButton = nullptr;
    QLabel* m_confirmCaption = nullptr;
};

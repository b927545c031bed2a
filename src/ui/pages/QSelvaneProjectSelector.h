#pragma once

#include "QSelvanePopup.h"

#include <QString>

#include <array>
#include <map>
#include <string>

class QSelvaneButton;
class QSelvaneSwitch;

// The choice of the edit project the editor page opens: one row per project
// file of the recorder's folder (the default project first), or a new
// project under the next free number.
//
//   auto* selector = new QSelvaneProjectSelector(page);
//   selector->setProjectList(list);        // "zel.prjt|001.prjt|007.prjt|"
//   selector->setTitle(title);
//   selector->setupUi();
//   ... connect popupClosed, showCentredOver(page)
//
// In the slot, selectedIndex() is the row chosen (-1 for a new project) and
// selectedProject() its file name. The base result is never changed: closing
// by a press outside keeps the row selected, as Select does. Only a selector
// cancelled() (the link dropped while it was open) chose nothing.
class QSelvaneProjectSelector : public QSelvanePopup
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneProjectSelector)

public:
    static constexpr int MaxRows = 50;
    static inline const std::string DefaultProjectFile = "zel.prjt";

    explicit QSelvaneProjectSelector(QWidget* parent = nullptr);
    ~QSelvaneProjectSelector() override;

    // The project files, each followed by "|".
    void setProjectList(const QString& list) { projectList = list; }
    void setTitle(const QString& text) { title = text; }
    // Builds the rows and the buttons; once, before show().
    void setupUi();

    int selectedIndex() const { return m_selectedIndex; }
    std::string selectedProject() const { return m_selectedName; }
    // The file a new project gets (known after setupUi).
    std::string newProject() const { return m_newName; }
    // The rows' file names by row number (row 0 the default project).
    const std::map<int, std::string>& rowFiles() const { return fileNames; }

    // The file name for a new project: one number above the highest that
    // starts a listed project's name, and in any case a name that no listed
    // part has, however long the list.
    static std::string nextProjectFile(const QString& list);

private slots:
    void slot_switchClicked(bool checked);
    void slot_onClicked_btn_New();
    void slot_onClicked_btn_Sel();

private:
    void addRow(QWidget* content, int row, const QString& text);
    QSelvaneButton* makeButton(const QString& text, const QRect& geometry, bool enabled);

    int m_selectedIndex = 0;
    std::string m_selectedName;
    std::string m_newName;
    // One more slot than rows, as the device's own list keeps.
    std::array<QSelvaneSwitch*, MaxRows + 1> switches{};
    QString projectList;
    QString title;
    std::map<int, std::string> fileNames;
    QSelvaneButton* btn_New = nullptr;
    QSelvaneButton* btn_Delete = nullptr;
    QSelvaneButton* btn_Sel = nullptr;
};

/*
 * Builds the project manager popup in the same table-driven way: a table of rows gives each button
 * its member field, geometry, icon, caption and slot, and setupUi creates and wires them once.
 * Each connected button records its choice and closes the popup. When copying is disabled, the
 * Copy To button is created but shown greyed and left unconnected.
 */
#include "QSelvaneManageProject.h"

#include "QSelvaneButton.h"
#include "RecorderPopupParts.h"

#include <QLabel>

using namespace RecorderPopupParts;

QSelvaneManageProject::QSelvaneManageProject(QWidget* parent) : QSelvanePopup(parent)
{
    // The inherited result member starts at 1.
    result = 1;
}

QSelvaneManageProject::~QSelvaneManageProject() = default;

void QSelvaneManageProject::setupUi()
{
    // m_deleteButton is created first in the loop, so its presence means setupUi has already run.
    if (m_deleteButton)
        return;
    managerHeading(this, tr("MANAGE PROJECT"), QStringLiteral("Project name: ") + m_projectName);

    struct Row
    {
        QSelvaneButton* QSelvaneManageProject::*field;
        const char* name;
        QRect geometry;
        const char* icon;
        const char* caption;
        void (QSelvaneManageProject::*clicked)();
    };
    using P = QSelvaneManageProject;
    static const Row rows[] = {
        {&P::m_deleteButton,
         "deleteButton",
         {50, 165, 150, 90},
         ":images/trash.png",
         QT_TR_NOOP("Delete"),
         &P::slot_onClicked_btn_Delete},
        {&P::m_createButton,
         "createButton",
         {220, 165, 150, 90},
         ":images/create.png",
         QT_TR_NOOP("Create"),
         &P::slot_onClicked_btn_Create},
        {&P::m_copyToButton,
         "copyToButton",
         {50, 330, 150, 90},
         ":images/copyto.png",
         QT_TR_NOOP("Copy To"),
         &P::slot_onClicked_btn_CopyTo},
        {&P::m_closeButton,
         "closeButton",
         {390, 330, 150, 90},
         ":images/exit-menu.png",
         QT_TR_NOOP("Close"),
         &P::slot_onClicked_btn_Close},
    };
    for (const Row& row : rows) {
        const auto [button, caption] =
            captionedButton(this, row.geometry, row.icon, tr(row.caption), row.name);
        this->*row.field = button;
        const bool copyRow = row.field == &P::m_copyToButton;
        // A disabled Copy To button is greyed in its icon and caption and is never connected, so
        // clicking it does nothing.
        if (copyRow && m_copyDisabled) {
            button->setEnabled(false);
            button->setIcon(greyedIcon(QLatin1String(row.icon)));
            caption->setPalette(tinted(palette(), PanelGrey, Qt::gray));
            continue;
        }
        connect(button, &QAbstractButton::clicked, this, row.clicked);
    }
}

void QSelvaneManageProject::closeWith(Choice choice)
{
    m_choice = choice;
    close();
}

void QSelvaneManageProject::slot_onClicked_btn_Delete()
{
    closeWith(ChoiceDelete);
}

void QSelvaneManageProject::slot_onClicked_btn_Create()
{
    closeWith(ChoiceCreate);
}

void QSelvaneManageProject::slot_onClicked_btn_Rename()
{
    closeWith(ChoiceRename);
}

void QSelvaneManageProject::slot_onClicked_btn_CopyTo()
{
    // Even if this slot is reached while copying is disabled, it records ChoiceNone rather than
    // Copy To.
    closeWith(m_copyDisabled ? ChoiceNone : ChoiceCopyTo);
}

void QSelvaneManageProject::slot_onClicked_btn_ImportTo()
{
    closeWith(ChoiceImportTo);
}

void QSelvaneManageProject::slot_onClicked_btn_Close()
{
    closeWith(ChoiceClose);
}

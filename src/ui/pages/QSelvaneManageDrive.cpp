/*
 * Builds the drive manager popup once: setupUi returns early after the close button exists. A
 * table of rows gives each button its member field, geometry, icon, caption and slot, and the loop
 * creates the buttons and wires them through pointers to members. Every button stores its choice
 * and closes the popup, leaving the opener to act on the stored choice.
 */
#include "QSelvaneManageDrive.h"

#include "QSelvaneButton.h"
#include "RecorderPopupParts.h"

using namespace RecorderPopupParts;

QSelvaneManageDrive::QSelvaneManageDrive(QWidget* parent) : QSelvanePopup(parent) {}

QSelvaneManageDrive::~QSelvaneManageDrive() = default;

void QSelvaneManageDrive::setupUi()
{
    // The close button is always created, so its presence means the popup is already built.
    if (m_closeButton)
        return;
    managerHeading(this, tr("Disk manager"), QStringLiteral("Disk: ") + m_driveName);

    struct Row
    {
        QSelvaneButton* QSelvaneManageDrive::*field;
        const char* name;
        QRect geometry;
        const char* icon;
        const char* caption;
        void (QSelvaneManageDrive::*clicked)();
    };
    using P = QSelvaneManageDrive;
    // Geometry is x, y, width, height. Captions are only marked with QT_TR_NOOP here and are
    // translated by tr in the loop.
    static const Row rows[] = {
        {&P::m_formatButton,
         "formatButton",
         {50, 165, 150, 90},
         ":images/format.png",
         QT_TR_NOOP("Format"),
         &P::slot_onClicked_btn_Format},
        {&P::m_repairButton,
         "repairButton",
         {200, 165, 150, 90},
         ":images/checkdisk.png",
         QT_TR_NOOP("Repair"),
         &P::slot_onClicked_btn_Repair},
        {&P::m_ejectButton,
         "ejectButton",
         {350, 165, 150, 90},
         ":images/eject.png",
         QT_TR_NOOP("Eject"),
         &P::slot_onClicked_btn_Unmount},
        {&P::m_closeButton,
         "closeButton",
         {350, 300, 150, 90},
         ":images/exit-menu.png",
         QT_TR_NOOP("Close"),
         &P::slot_onClicked_btn_Close},
    };
    for (const Row& row : rows) {
        // The internal drive cannot be ejected; the others keep their places.
        if (row.field == &P::m_ejectButton && m_drive == "internal")
            continue;
        // Only the button is taken from captionedButton's result, and the caption label is not
        // kept.
        QSelvaneButton* button =
            captionedButton(this, row.geometry, row.icon, tr(row.caption), row.name).button;
        connect(button, &QAbstractButton::clicked, this, row.clicked);
        // Stores the button in the member named by the row, which leaves m_ejectButton null for
        // the internal drive.
        this->*row.field = button;
    }
}

void QSelvaneManageDrive::closeWith(Choice choice)
{
    // The choice is stored before close so that it can be read once the popup has closed.
    m_choice = choice;
    close();
}

void QSelvaneManageDrive::slot_onClicked_btn_Repair()
{
    closeWith(ChoiceRepair);
}

void QSelvaneManageDrive::slot_onClicked_btn_Format()
{
    closeWith(ChoiceFormat);
}

void QSelvaneManageDrive::slot_onClicked_btn_Unmount()
{
    closeWith(ChoiceUnmount);
}

void QSelvaneManageDrive::slot_onClicked_btn_Close()
{
    closeWith(ChoiceClose);
}

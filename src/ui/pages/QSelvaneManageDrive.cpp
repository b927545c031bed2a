#include "QSelvaneManageDrive.h"

#include "QSelvaneButton.h"
#include "RecorderPopupParts.h"

#include <QLabel>

using namespace RecorderPopupParts;

namespace {

constexpr int Width = 570;
constexpr int Height = 500;
constexpr int TitlePixels = 32;
constexpr int TextPixels = 28;

} // namespace

QSelvaneManageDrive::QSelvaneManageDrive(QWidget* parent) : QSelvanePopup(parent) {}

QSelvaneManageDrive::~QSelvaneManageDrive() = default;

void QSelvaneManageDrive::setupUi()
{
    if (m_closeButton)
        return;
    framePanel(this, Width, Height);
    label(this, {50, 25, 500, 44}, tr("Disk manager"), TitlePixels, Qt::AlignCenter)
        ->setObjectName(QStringLiteral("title"));
    label(this, {50, 75, 500, 44}, QStringLiteral("Disk: ") + m_driveName, TextPixels,
          Qt::AlignLeft | Qt::AlignVCenter)
        ->setObjectName(QStringLiteral("nameLine"));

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
        QSelvaneButton* button = iconButton(this, row.geometry, QLatin1String(row.icon));
        button->setObjectName(QLatin1String(row.name));
        connect(button, &QAbstractButton::clicked, this, row.clicked);
        this->*row.field = button;
        captionUnder(this, row.geometry, tr(row.caption))
            ->setObjectName(QLatin1String(row.name) + QStringLiteral("Caption"));
    }
}

void QSelvaneManageDrive::closeWith(Choice choice)
{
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

/*
 * Builds the delete popup on demand and leads the operator through a choice, a confirmation and
 * OK, storing the outcome in QSelvanePopup::result and m_recordsOnly for the opener to read.
 * setupUi returns early once m_okButton exists, so a second call builds nothing twice; the name
 * line uses m_projectName as it is at that call. Choosing either switch runs showUnconfirmed,
 * which hides OK and shows an unchecked confirm switch. Checking that switch reveals OK, and
 * unchecking it hides OK again.
 */
#include "QSelvaneEditProjectDelete.h"

#include "QSelvaneButton.h"
#include "QSelvaneSwitch.h"
#include "RecorderPopupParts.h"

#include <QLabel>

using namespace RecorderPopupParts;

namespace {

constexpr int Width = 570;
constexpr int Height = 375;
constexpr int TitlePixels = 32;
constexpr int TextPixels = 28;
const Qt::Alignment LeftCentred = Qt::AlignLeft | Qt::AlignVCenter;

} // namespace

QSelvaneEditProjectDelete::QSelvaneEditProjectDelete(QWidget* parent) : QSelvanePopup(parent)
{
    // Starts at 1, so a popup closed other than by OK reads as cancelled.
    QSelvanePopup::result = 1;
}

QSelvaneEditProjectDelete::~QSelvaneEditProjectDelete() = default;

void QSelvaneEditProjectDelete::setupUi()
{
    // m_okButton is created last of the fields tested, so its presence shows the widgets are
    // already built.
    if (m_okButton)
        return;
    framePanel(this, Width, Height);
    label(this, {25, 25, 500, 44}, tr("DELETE PROJECT"), TitlePixels, Qt::AlignCenter)
        ->setObjectName(QStringLiteral("title"));
    label(this, {25, 75, 500, 44}, QStringLiteral("Project name: ") + m_projectName, TextPixels,
          LeftCentred)
        ->setObjectName(QStringLiteral("nameLine"));

    // The captions are wider than the popup, which clips them.
    m_recordsSwitch = checkableSwitch(this, {25, 125, 72, 50});
    m_recordsSwitch->setObjectName(QStringLiteral("recordsSwitch"));
    label(this, {115, 127, 750, 44}, tr("Records"), TextPixels, LeftCentred);
    m_recordsProjectSwitch = checkableSwitch(this, {25, 175, 72, 50});
    m_recordsProjectSwitch->setObjectName(QStringLiteral("recordsProjectSwitch"));
    label(this, {115, 177, 750, 44}, tr("Records + Project"), TextPixels, LeftCentred);

    // Stays hidden until the first choice calls showUnconfirmed.
    m_confirmSwitch = checkableSwitch(this, {475, 225, 72, 50});
    m_confirmSwitch->setObjectName(QStringLiteral("confirmSwitch"));
    m_confirmSwitch->hide();
    m_confirmCaption = label(this, {25, 227, 450, 44}, tr("Confirm to delete the selection"),
                             TextPixels, LeftCentred);
    m_confirmCaption->setObjectName(QStringLiteral("confirmCaption"));
    m_confirmCaption->setPalette(tinted(palette(), PanelGrey, Qt::yellow));
    m_confirmCaption->hide();

    m_cancelButton = textButton(this, {25, 285, 225, 60}, QStringLiteral("Cancel"), TextPixels);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_okButton = textButton(this, {320, 285, 225, 60}, QStringLiteral("OK"), TextPixels);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->hide();

    connect(m_recordsSwitch, &QAbstractButton::clicked, this,
            &QSelvaneEditProjectDelete::slot_onClicked_choices);
    connect(m_recordsProjectSwitch, &QAbstractButton::clicked, this,
            &QSelvaneEditProjectDelete::slot_onClicked_choices);
    connect(m_confirmSwitch, &QAbstractButton::clicked, this,
            &QSelvaneEditProjectDelete::slot_onClicked_confirm);
    connect(m_cancelButton, &QAbstractButton::clicked, this,
            &QSelvaneEditProjectDelete::slot_onClicked_btn_Cancel);
    connect(m_okButton, &QAbstractButton::clicked, this,
            &QSelvaneEditProjectDelete::slot_onClicked_btn_Delete);
}

void QSelvaneEditProjectDelete::slot_onClicked_btn_Delete()
{
    // 0 tells the opener to delete, according to recordsOnly().
    QSelvanePopup::result = 0;
    close();
}

void QSelvaneEditProjectDelete::slot_onClicked_btn_Cancel()
{
    QSelvanePopup::result = 1;
    close();
}

// The two choices exclude each other; pressing the chosen one again keeps it.
void QSelvaneEditProjectDelete::slot_onClicked_choices()
{
    const QObject* from = sender();
    // Checks only the switch that sent the click. Clicking the chosen switch again first toggles
    // it off, then this line checks it again, so the choice is kept.
    m_recordsSwitch->setChecked(from == m_recordsSwitch);
    m_recordsProjectSwitch->setChecked(from == m_recordsProjectSwitch);
    if (m_recordsSwitch->isChecked() || m_recordsProjectSwitch->isChecked())
        showUnconfirmed();
    // For example, choosing Records leaves the Records + Project switch unchecked, so this is
    // true; choosing Records + Project makes it false.
    m_recordsOnly = !m_recordsProjectSwitch->isChecked();
}

void QSelvaneEditProjectDelete::slot_onClicked_confirm()
{
    if (m_confirmSwitch->isChecked())
        m_okButton->show();
    else
        showUnconfirmed();
}

void QSelvaneEditProjectDelete::showUnconfirmed()
{
    m_okButton->hide();
    m_confirmCaption->show();
    m_confirmSwitch->show();
    // Unchecked here so that every new choice needs a fresh confirmation before OK shows.
    m_confirmSwitch->setChecked(false);
}

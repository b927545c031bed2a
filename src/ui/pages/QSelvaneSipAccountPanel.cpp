/*
 * Builds one fixed 1178×60 account row and keeps it current. setupUi lays out the caption, the
 * account label, the settings button and the state button. setAccountText fills the label, and
 * setAccountState recolours the state button from a small state-to-colour table. A click on the
 * settings button looks up the parent call page and asks it to open an account settings page,
 * chosen from the page's codec and this row's account number.
 */
#include "QSelvaneSipAccountPanel.h"

#include "QSelvaneAoIPCallPage.h"
#include "QSelvaneButton.h"
#include "QSelvaneImages.h"

#include <QIcon>
#include <QLabel>

namespace {

constexpr int kRowWidth = 1178;
constexpr int kRowHeight = 60;
const QColor kGrey(127, 127, 127);

// Maps 1 to bright green, 2 to dark green and 3 to red; any other value, including the initial 0,
// falls back to the same grey the state button starts with.
QColor stateColour(int state)
{
    switch (state) {
    case 1:
        return Qt::green;
    case 2:
        return QColor(0, 146, 64);
    case 3:
        return Qt::red;
    default:
        return kGrey;
    }
}

// Takes the palette by value and returns the changed copy, so the widget the palette came from
// keeps its own colours; the text colour is always set to black.
QPalette buttonPalette(QPalette colours, const QBrush& window)
{
    colours.setBrush(QPalette::All, QPalette::Window, window);
    colours.setBrush(QPalette::All, QPalette::WindowText, QBrush(Qt::black));
    return colours;
}

} // namespace

QSelvaneSipAccountPanel::QSelvaneSipAccountPanel(int account, QWidget* parent)
    : QFrame(parent), accountIndex(account)
{
    setupUi();
}

QSelvaneSipAccountPanel::~QSelvaneSipAccountPanel() = default;

void QSelvaneSipAccountPanel::setupUi()
{
    // This must come before the state button is placed, because that button's x is taken from
    // width(): 1178 - 80 = 1098.
    setFixedSize(kRowWidth, kRowHeight);

    auto* caption = new QLabel(accountIndex == 1 ? tr("Primary") : tr("Secondary"), this);
    caption->setGeometry(0, 10, 200, 40);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    accountLabel = new QLabel(this);
    accountLabel->setObjectName(QStringLiteral("accountLabel"));
    accountLabel->setGeometry(200, 10, 732, 40);
    accountLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // SIP user and registrar come from the device.
    accountLabel->setTextFormat(Qt::PlainText);
    QPalette labelColours = accountLabel->palette();
    labelColours.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(80, 80, 80)));
    labelColours.setBrush(QPalette::All, QPalette::WindowText, QBrush(Qt::white));
    accountLabel->setPalette(labelColours);
    accountLabel->setAutoFillBackground(true);

    settingsButton = new QSelvaneButton(this);
    settingsButton->setObjectName(QStringLiteral("settingsButton"));
    settingsButton->setGeometry(960, 0, 60, 60);
    settingsButton->borderWidth = 1;
    settingsButton->cornerRadius = 0;
    // The window brush keeps the Qt::NoBrush style, so the settings button gets no filled
    // background, only the black text and border colours.
    settingsButton->setPalette(buttonPalette(palette(), QBrush(Qt::black, Qt::NoBrush)));
    settingsButton->setIcon(QSelvaneImages::icon(QStringLiteral(":/images/settings.png")));
    settingsButton->setIconSize(QSize(58, 58));
    connect(settingsButton, &QSelvaneButton::clicked, this,
            &QSelvaneSipAccountPanel::accountSettingsClicked);

    stateButton = new QSelvaneButton(this);
    stateButton->setObjectName(QStringLiteral("stateButton"));
    stateButton->setGeometry(width() - 80, 10, 80, 40);
    stateButton->borderWidth = 1;
    stateButton->cornerRadius = 5;
    stateButton->setPalette(buttonPalette(palette(), QBrush(kGrey)));
    stateButton->setText(QStringLiteral("SIP"));
}

void QSelvaneSipAccountPanel::setAccountText(const QString& text)
{
    // accountLabel is created in setupUi from the constructor, so this check only matters if the
    // label is ever removed.
    if (accountLabel)
        accountLabel->setText(text);
}

void QSelvaneSipAccountPanel::setAccountState(int state)
{
    // A repeated state is ignored, so the palette is rebuilt only on a real change; a first call
    // with 0 leaves the grey from setupUi in place.
    if (state == accountState)
        return;
    accountState = state;
    stateButton->setPalette(buttonPalette(stateButton->palette(), QBrush(stateColour(state))));
}

void QSelvaneSipAccountPanel::accountSettingsClicked()
{
    auto* page = qobject_cast<QSelvaneAoIPCallPage*>(parentWidget());
    if (!page)
        return;
    // With the page on CodecStream1, account 1 opens PageSipAccount1 and account 2 opens
    // PageSipAccount2. On any other codec, account 1 opens PageSipAccount2 and account 2 does
    // nothing.
    if (page->codecIndex == QSelvane::CodecStream1)
        emit page->pageActivated(accountIndex == 1 ? QSelvane::PageSipAccount1
                                                   : QSelvane::PageSipAccount2);
    else if (accountIndex == 1)
        emit page->pageActivated(QSelvane::PageSipAccount2);
}

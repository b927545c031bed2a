// The AoIP call page: construction, the device window's hooks, the levels and
// the status operations, the page links and the account rows.
#include "QSelvaneAoIPCallPage.h"

#include "CallPageParts.h"
#include "QSelvaneAoIPCallPanel.h"
#include "QSelvaneBarsEx.h"
#include "QSelvaneButton.h"
#include "QSelvaneImages.h"
#include "QSelvanePopup.h"
#include "QSelvaneSipAccountPanel.h"
#include "TComAudioConnection.h"
#include "TComNetworkController.h"

#include <QIcon>
#include <QLabel>

namespace {

// These are the pixel sizes of the page's main text and of the small Tx/Rx captions.
constexpr int kTextPixels = 32;
constexpr int kCaptionPixels = 26;
// This is the top-left of the level bars in the content frame. The Tx and Rx captions are placed
// 40 pixels to its left, and Rx sits 41 pixels lower than Tx.
const QPoint kLevelBarsAt(930, 16);

// The font is taken by value, so the caller's font is left unchanged.
QFont sizedFont(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

// The brushes are set for all colour groups, so the active, inactive and disabled states show the
// same colours.
QPalette pagePalette(QPalette colours, const QBrush& window, const QColor& text)
{
    colours.setBrush(QPalette::All, QPalette::Window, window);
    colours.setBrush(QPalette::All, QPalette::WindowText, QBrush(text));
    return colours;
}

QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& geometry, const QFont& font,
                  Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(alignment);
    return label;
}

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

} // namespace

QSelvaneAoIPCallPage::QSelvaneAoIPCallPage(QSelvane::CodecIndex codec, QWidget* parent)
    : QSelvanePageWidget(parent), codecIndex(codec)
{
    initContents();
    // The page follows the device model's state changes for as long as it lives.
    connect(TComDevice::instance(), &TComDevice::deviceStateChanged, this,
            &QSelvaneAoIPCallPage::deviceStateChanged);
}

// This builds every widget through setupUi. Each hook of the device window below calls
// ensureContents before it touches any of these widgets.
void QSelvaneAoIPCallPage::buildContents()
{
    setupUi();
}

QSelvaneAoIPCallPage::~QSelvaneAoIPCallPage()
{
    // The page deletes the interface controllers itself. A controller that was never created is
    // null, and deleting null does nothing.
    delete interfaceController1;
    delete interfaceController2;
}

void QSelvaneAoIPCallPage::setupUi()
{
    const QFont text = sizedFont(font(), kTextPixels);
    const QFont caption = sizedFont(font(), kCaptionPixels);
    // Most widgets go on contentFrame; the account rows below are the only ones parented to the
    // page itself.
    QWidget* frame = contentFrame;

    levelBars = new QSelvaneBarsEx(frame);
    levelBars->setObjectName(QStringLiteral("levelBars"));
    levelBars->move(kLevelBarsAt);
    levelBars->setIndex(0);
    makeLabel(frame, QStringLiteral("Tx"), QRect(kLevelBarsAt.x() - 40, kLevelBarsAt.y(), 40, 26),
              caption, kCentred);
    makeLabel(frame, QStringLiteral("Rx"),
              QRect(kLevelBarsAt.x() - 40, kLevelBarsAt.y() + 41, 40, 26), caption, kCentred);

    makeLabel(frame, tr("Label"), QRect(0, 16, 200, 40), text, kLeft);
    streamerLabel = makeLabel(frame,
                              codecIndex == QSelvane::CodecStream1 ? QStringLiteral("Streamer 1")
                                                                   : QStringLiteral("Streamer 2"),
                              QRect(200, 16, 400, 40), text, kLeft);
    streamerLabel->setObjectName(QStringLiteral("streamerLabel"));
    // This gives a dark grey fill with white text. Without setAutoFillBackground the label would
    // not paint its Window brush.
    streamerLabel->setPalette(
        pagePalette(streamerLabel->palette(), QBrush(QColor(80, 80, 80)), Qt::white));
    streamerLabel->setAutoFillBackground(true);

    makeLabel(frame, tr("My SIP Accounts"), QRect(0, 70, 600, 40), text, kLeft);
    // The rows are the page's own children: their settings buttons ask the
    // page they sit on for the account's settings.
    accountPanel1 = new QSelvaneSipAccountPanel(1, this);
    accountPanel1->setObjectName(QStringLiteral("accountPanel1"));
    accountPanel1->move(0, 110);
    accountPanel1->setFont(text);
    accountPanel2 = new QSelvaneSipAccountPanel(2, this);
    accountPanel2->setObjectName(QStringLiteral("accountPanel2"));
    accountPanel2->move(0, 170);
    accountPanel2->setFont(text);

    callPanel = new QSelvaneAoIPCallPanel(frame);
    callPanel->setObjectName(QStringLiteral("callPanel"));
    callPanel->setGeometry(40, 290, 620, 230);
    connect(callPanel, &QSelvaneAoIPCallPanel::callPanelClicked, this,
            &QSelvaneAoIPCallPage::callPanelClicked);
    // The status line sits just above the call panel and starts as Idle, the same text resetCall
    // restores.
    statusLabel = makeLabel(frame, tr("Idle"), QRect(40, 250, 620, 40), text, kCentred);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    // Status sentences carry device texts (causes, numbers).
    statusLabel->setTextFormat(Qt::PlainText);

    buildInterfaces(text);
    // With a NoBrush window brush, the bottom-row buttons show only their icons and frames over
    // the page.
    buildBottomRow(pagePalette(palette(), QBrush(Qt::black, Qt::NoBrush), Qt::black));
}

void QSelvaneAoIPCallPage::buildInterfaces(const QFont& font)
{
    makeLabel(contentFrame, tr("Network Interfaces"), QRect(700, 290, 540, 40), font, kLeft);
    const QPalette colours = pagePalette(palette(), QBrush(QColor(127, 127, 127)), Qt::black);
    // button points at the page member that receives the new button, so one loop fills both
    // interfaceButton1 and interfaceButton2.
    struct Row
    {
        QSelvaneButton** button;
        const char* name;
        QString caption;
        int y;
        bool connected;
    };
    const Row rows[] = {
        {&interfaceButton1, "interfaceButton1", tr("Primary"), 340, true},
        // The second codec's page shows the secondary network but does not
        // choose it: the first codec's page does.
        {&interfaceButton2, "interfaceButton2", tr("Secondary"), 400,
         codecIndex == QSelvane::CodecStream1},
    };
    // Primary is always connected. Secondary is connected only on the first codec's page, so on
    // the second codec's page it is shown but clicks do nothing.
    for (const Row& row : rows) {
        makeLabel(contentFrame, row.caption, QRect(700, row.y, 200, 40), font, kLeft);
        auto* button = new QSelvaneButton(contentFrame);
        button->setObjectName(QLatin1String(row.name));
        button->setGeometry(900, row.y, 340, 40);
        button->borderWidth = 1;
        button->cornerRadius = 10;
        button->setPalette(colours);
        button->setFont(font);
        if (row.connected)
            connect(button, &QSelvaneButton::clicked, this,
                    &QSelvaneAoIPCallPage::netInterfaceButtonClicked);
        *row.button = button;
    }
}

void QSelvaneAoIPCallPage::buildBottomRow(const QPalette& clear)
{
    using Slot = void (QSelvaneAoIPCallPage::*)();
    // Each row pairs an object name and an icon resource with the slot that its click runs.
    struct Row
    {
        const char* name;
        const char* image;
        Slot clicked;
        QRect geometry;
    };
    // The buttons sit 160 pixels apart from x 34 to 834. One 160-pixel slot is left empty before
    // homeButton at 1154.
    const Row rows[] = {
        {"bookButton", ":/images/book.png", &QSelvaneAoIPCallPage::bookButtonClicked,
         QRect(34, 548, 120, 90)},
        {"codingButton", ":/images/coding.png", &QSelvaneAoIPCallPage::codingButtonClicked,
         QRect(194, 548, 120, 90)},
        {"historyButton", ":/images/call-history.png", &QSelvaneAoIPCallPage::historyButtonClicked,
         QRect(354, 548, 120, 90)},
        {"dialButton", ":/images/dialpad.png", &QSelvaneAoIPCallPage::dialButtonClicked,
         QRect(514, 548, 120, 90)},
        {"networkButton", ":/images/network.png", &QSelvaneAoIPCallPage::networkButtonClicked,
         QRect(674, 548, 120, 90)},
        {"statusButton", ":/images/status.png", &QSelvaneAoIPCallPage::statusButtonClicked,
         QRect(834, 548, 120, 90)},
        {"homeButton", ":/images/home.png", &QSelvaneAoIPCallPage::homeButtonClicked,
         QRect(1154, 548, 120, 90)},
    };
    for (const Row& row : rows) {
        auto* button = new QSelvaneButton(contentFrame);
        button->setObjectName(QLatin1String(row.name));
        button->setGeometry(row.geometry);
        button->borderWidth = 1;
        button->cornerRadius = 0;
        button->setPalette(clear);
        button->setIcon(QSelvaneImages::icon(QLatin1String(row.image)));
        connect(button, &QSelvaneButton::clicked, this, row.clicked);
        // The member is overwritten on each pass and keeps only the final button, so home must
        // stay the last row.
        homeButton = button; // the last row
    }
}

void QSelvaneAoIPCallPage::openPopup(QSelvanePopup* popup)
{
    // Popups go through CallPageParts, which keeps the way a popup is centred and shown in one
    // place for both call pages.
    CallPageParts::openOver(popup, this);
}

// ---- hooks of the device window ----

void QSelvaneAoIPCallPage::resetView() {}

// The first controller that claims the message wins. Its button is refreshed and the second
// controller never sees the message. A controller that is null is skipped. ensureContents runs
// first, so the buttons exist.
void QSelvaneAoIPCallPage::handleInfo(const RpcParams& message)
{
    ensureContents();
    if (interfaceController1 && interfaceController1->handleInfo(message)) {
        refreshInterfaceButton(1);
        return;
    }
    if (interfaceController2 && interfaceController2->handleInfo(message))
        refreshInterfaceButton(2);
}

// Event messages follow the same claim order as handleInfo: the first controller takes precedence,
// and the second sees only what the first declined.
void QSelvaneAoIPCallPage::handleEvent(const RpcParams& message)
{
    ensureContents();
    if (interfaceController1 && interfaceController1->handleEvent(message)) {
        refreshInterfaceButton(1);
        return;
    }
    if (interfaceController2 && interfaceController2->handleEvent(message))
        refreshInterfaceButton(2);
}

// The levels come from fixed slots of the device's array: 24, 25, 20, 21 for the first stream and
// 26, 27, 22, 23 for any other codec. count is ignored, so levels must hold at least 28 entries.
void QSelvaneAoIPCallPage::setAudioLevels(const int* levels, int /*count*/, bool force)
{
    ensureContents();
    if (codecIndex == QSelvane::CodecStream1)
        levelBars->setLevels(levels[24], levels[25], levels[20], levels[21], force);
    else
        levelBars->setLevels(levels[26], levels[27], levels[22], levels[23], force);
}

// ---- status operations: only the page's own codec counts ----

void QSelvaneAoIPCallPage::setBattery(int, int, int) {}
// These status operations have nothing to show on this page; they accept their arguments and do
// nothing.
void QSelvaneAoIPCallPage::setNetwork(int, int) {}
void QSelvaneAoIPCallPage::setLinkState(int) {}
void QSelvaneAoIPCallPage::setAuxState(int, int) {}
void QSelvaneAoIPCallPage::setLevels(int, int, int, int, int, bool) {}
void QSelvaneAoIPCallPage::setSipAccountEnabled(int, int, bool) {}
void QSelvaneAoIPCallPage::setSipQuality(int, int, int, int) {}

// Like the operations below, this ignores any other codec, so the device window may pass every
// call page the same update.
void QSelvaneAoIPCallPage::setChannelMode(int codec, int layout)
{
    ensureContents();
    if (codec == codecIndex)
        levelBars->setChannelMode(layout);
}

void QSelvaneAoIPCallPage::setCodingText(int codec, const QString& text)
{
    ensureContents();
    if (codec == codecIndex)
        callPanel->setCodingText(text);
}

void QSelvaneAoIPCallPage::setStatusText(int codec, const QString& text)
{
    ensureContents();
    if (codec == codecIndex)
        statusLabel->setText(text);
}

// indication goes to the call panel unchanged; this page keeps no call state of its own.
void QSelvaneAoIPCallPage::setCallState(int codec, int indication)
{
    ensureContents();
    if (codec == codecIndex)
        callPanel->setCallState(indication);
}

// account 1 selects the first row, and any other number selects the second row, not only 2.
void QSelvaneAoIPCallPage::setSipAccountState(int codec, int account, int indication)
{
    ensureContents();
    if (codec != codecIndex)
        return;
    (account == 1 ? accountPanel1 : accountPanel2)->setAccountState(indication);
}

// For another codec this returns noRemoteNumber() rather than a local string, because the result
// is a reference that must outlive the call.
const QString& QSelvaneAoIPCallPage::remoteNumber(int codec, int networkFamily)
{
    ensureContents();
    if (codec != codecIndex)
        return noRemoteNumber();
    return callPanel->remoteNumber(networkFamily);
}

void QSelvaneAoIPCallPage::setRemoteNumber(int codec, const QString& number, int networkFamily)
{
    ensureContents();
    if (codec == codecIndex)
        callPanel->setRemoteNumber(number, networkFamily);
}

// Only this codec is reset: the status goes back to Idle and the panel forgets its numbers. The
// level bars and account rows stay as they are.
void QSelvaneAoIPCallPage::resetCall(int codec)
{
    ensureContents();
    if (codec != codecIndex)
        return;
    statusLabel->setText(tr("Idle"));
    callPanel->clearNumbers();
}

// ---- page links ----

void QSelvaneAoIPCallPage::bookButtonClicked()
{
    // The book button leads to the call profile page of this page's own codec.
    emit pageActivated(codecIndex == QSelvane::CodecStream1 ? QSelvane::PageCallProfiles1
                                                            : QSelvane::PageCallProfiles2);
}

void QSelvaneAoIPCallPage::networkButtonClicked()
{
    emit pageActivated(QSelvane::PageNetwork);
}

void QSelvaneAoIPCallPage::statusButtonClicked()
{
    emit pageActivated(QSelvane::PageStatus);
}

void QSelvaneAoIPCallPage::homeButtonClicked()
{
    emit pageActivated(QSelvane::PageMain);
}

// ---- account rows ----

void QSelvaneAoIPCallPage::showEvent(QShowEvent* event)
{
    // The account texts are read from the device before the base class shows the page, so the rows
    // carry current texts each time it appears.
    refreshAccountTexts();
    QSelvanePageWidget::showEvent(event);
}

void QSelvaneAoIPCallPage::refreshAccountTexts()
{
    TComAoIPController& aoip = TComDevice::instance()->aoip;
    // The four SIP parameters are read from the device first, so the account fields used below
    // hold its current values.
    aoip.readParams({TComAoIPController::KeySipUser, TComAoIPController::KeySipRegistrar,
                     TComAoIPController::KeySipUser2, TComAoIPController::KeySipRegistrar2});
    // The accounts keep the device's UTF-8 texts already decoded to Latin-1.
    const QString user1 = toQString(aoip.account1.user);
    const QString registrar1 = toQString(aoip.account1.registrar);
    const QString user2 = toQString(aoip.account2.user);
    const QString registrar2 = toQString(aoip.account2.registrar);

    QString text1;
    // For example, user "a" with registrar "r" gives "a@r". If either part is empty, the first row
    // stays empty.
    if (!user1.isEmpty() && !registrar1.isEmpty())
        text1 = QStringLiteral("%1@%2").arg(user1, registrar1);
    // The second account falls back on the first account's registrar.
    QString text2;
    // For example, user2 "b" with no second registrar and first registrar "r" gives "b@r". With no
    // registrar at all, or no second user, the row stays empty.
    if (!user2.isEmpty()) {
        if (!registrar2.isEmpty())
            text2 = QStringLiteral("%1@%2").arg(user2, registrar2);
        else if (!registrar1.isEmpty())
            text2 = QStringLiteral("%1@%2").arg(user2, registrar1);
    }
    // The first codec's page lists both accounts. The second codec's page shows the second account
    // in its first row and leaves its second row empty.
    if (codecIndex == QSelvane::CodecStream1) {
        accountPanel1->setAccountText(text1);
        accountPanel2->setAccountText(text2);
    } else {
        accountPanel1->setAccountText(text2);
        accountPanel2->setAccountText(QString());
    }
}

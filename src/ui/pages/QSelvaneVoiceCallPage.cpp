// The voice call page: construction, the device window's hooks, the levels,
// the status operations, number entry and the page links.
#include "QSelvaneVoiceCallPage.h"

#include "CallPageParts.h"
#include "QSelvaneBarsEx.h"
#include "QSelvaneButton.h"
#include "QSelvaneImages.h"
#include "QSelvanePopup.h"
#include "QSelvaneVoiceCallPanel.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>

namespace {

// Applied with setPixelSize, so these are heights in pixels, not point sizes.
constexpr int kCaptionPixels = 26;
constexpr int kTextPixels = 32;
constexpr int kNumberPixels = 38;
// The Tx and Rx captions are placed from this point, 40 px to its left: Tx at (820, 16) and Rx 41
// px lower at (820, 57).
const QPoint kLevelBarsAt(860, 16);
constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

// The font is taken by value, so the page's own font stays unchanged.
QFont sizedFont(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

// Gives a window brush of the given colour with Qt::NoBrush style, so nothing is filled, plus text
// in that colour. White is used for the keypad and Backspace, black for the home button and the
// button column.
QPalette outlinePalette(QPalette colours, Qt::GlobalColor colour)
{
    colours.setBrush(QPalette::All, QPalette::Window, QBrush(colour, Qt::NoBrush));
    colours.setBrush(QPalette::All, QPalette::WindowText, QBrush(colour));
    return colours;
}

QLabel* makeCaption(QWidget* parent, const QString& text, const QRect& geometry, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(kCentred);
    return label;
}

} // namespace

// The widget pointers stay null until setupUi runs through buildContents, which is why every hook
// below calls ensureContents before using them.
QSelvaneVoiceCallPage::QSelvaneVoiceCallPage(QWidget* parent) : QSelvanePageWidget(parent)
{
    initContents();
    connect(TComDevice::instance(), &TComDevice::deviceStateChanged, this,
            &QSelvaneVoiceCallPage::deviceStateChanged);
}

void QSelvaneVoiceCallPage::buildContents()
{
    setupUi();
}

QSelvaneVoiceCallPage::~QSelvaneVoiceCallPage() = default;

void QSelvaneVoiceCallPage::setupUi()
{
    const QFont caption = sizedFont(font(), kCaptionPixels);
    const QFont text = sizedFont(font(), kTextPixels);
    const QPalette keys = outlinePalette(palette(), Qt::white);
    const QPalette clear = outlinePalette(palette(), Qt::black);
    QWidget* frame = contentFrame;

    numberEdit = new QLineEdit(frame);
    numberEdit->setObjectName(QStringLiteral("numberEdit"));
    numberEdit->setGeometry(32, 54, 484, 60);
    numberEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    numberEdit->setFont(sizedFont(font(), kNumberPixels));
    // textEdited fires only on user edits, not on setText. So setRemoteNumber and the history pick
    // do not loop back through remoteNumberEdited.
    connect(numberEdit, &QLineEdit::textEdited, this, &QSelvaneVoiceCallPage::remoteNumberEdited);

    buildKeypad(keys, text);

    levelBars = new QSelvaneBarsEx(frame);
    levelBars->setObjectName(QStringLiteral("levelBars"));
    levelBars->move(kLevelBarsAt);
    levelBars->setIndex(0);
    levelBars->setChannelMode(0);
    // Both captions are 40×26 and sit just left of the bars; they are not kept as members.
    makeCaption(frame, QStringLiteral("Tx"), QRect(kLevelBarsAt.x() - 40, kLevelBarsAt.y(), 40, 26),
                caption);
    makeCaption(frame, QStringLiteral("Rx"),
                QRect(kLevelBarsAt.x() - 40, kLevelBarsAt.y() + 41, 40, 26), caption);

    // The panel numbers 1 and 2 match the values of moduleIndex and the index that
    // callPanelClicked reports.
    modulePanel1 = new QSelvaneVoiceCallPanel(1, frame);
    modulePanel1->setObjectName(QStringLiteral("modulePanel1"));
    modulePanel1->setGeometry(774, 110, 462, 190);
    modulePanel2 = new QSelvaneVoiceCallPanel(2, frame);
    modulePanel2->setObjectName(QStringLiteral("modulePanel2"));
    modulePanel2->setGeometry(774, 342, 462, 190);
    for (QSelvaneVoiceCallPanel* tile : {modulePanel1, modulePanel2})
        connect(tile, &QSelvaneVoiceCallPanel::callPanelClicked, this,
                &QSelvaneVoiceCallPage::callPanelClicked);

    homeButton = new QSelvaneButton(frame);
    homeButton->setObjectName(QStringLiteral("homeButton"));
    homeButton->setGeometry(1154, 548, 120, 90);
    homeButton->borderWidth = 1;
    homeButton->cornerRadius = 0;
    homeButton->setPalette(clear);
    homeButton->setIcon(QSelvaneImages::icon(QStringLiteral(":/images/home.png")));
    connect(homeButton, &QSelvaneButton::clicked, this, &QSelvaneVoiceCallPage::homeButtonClicked);

    // Built last, so callButton is only set after this call returns.
    buildColumn(keys, clear, text);
}

void QSelvaneVoiceCallPage::buildKeypad(const QPalette& keys, const QFont& font)
{
    // A 4×3 layout read row by row. Each key's object name is "key" followed by its text, for
    // example "key#".
    static const char* const kKeys[4][3] = {
        {"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"+", "0", "#"}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            auto* key = new QSelvaneButton(contentFrame);
            key->setObjectName(QStringLiteral("key") + QLatin1String(kKeys[row][column]));
            // Column c sits at x = 93 + 141c and row r at y = 154 + 120r. For example, "0" (row 3,
            // column 1) lands at (234, 514).
            key->setGeometry(93 + 141 * column, 154 + 120 * row, 80, 80);
            key->borderWidth = 2;
            key->cornerRadius = 10;
            key->setPalette(keys);
            key->setFont(font);
            key->setText(QLatin1String(kKeys[row][column]));
            // All twelve keys share one slot, which reads the text of whichever key sent the
            // signal.
            connect(key, &QSelvaneButton::clicked, this, &QSelvaneVoiceCallPage::dialButtonClicked);
        }
    }
}

void QSelvaneVoiceCallPage::buildColumn(const QPalette& keys, const QPalette& clear,
                                        const QFont& font)
{
    using Slot = void (QSelvaneVoiceCallPage::*)();
    struct Row
    {
        const char* name;
        const char* image;
        Slot clicked;
    };
    // The rows are stacked at y = 34, 185 and 336 (34 + 151i). Each row's slot is connected
    // through a member-function pointer.
    const Row rows[] = {
        {"historyButton", ":/images/call-history.png",
         &QSelvaneVoiceCallPage::historyButtonClicked},
        {"bookButton", ":/images/book.png", &QSelvaneVoiceCallPage::bookButtonClicked},
        {"callButton", ":/images/phone-green.png", &QSelvaneVoiceCallPage::callButtonClicked},
    };
    for (int i = 0; i < 3; ++i) {
        auto* button = new QSelvaneButton(contentFrame);
        button->setObjectName(QLatin1String(rows[i].name));
        button->setGeometry(550, 34 + 151 * i, 180, 135);
        button->borderWidth = 1;
        button->cornerRadius = 0;
        button->setPalette(clear);
        button->setIcon(QSelvaneImages::icon(QLatin1String(rows[i].image)));
        connect(button, &QSelvaneButton::clicked, this, rows[i].clicked);
        // Overwritten on each pass, so after the loop callButton holds the third row. setCallState
        // swaps that button's icon.
        callButton = button; // the last row
    }

    auto* backspace = new QSelvaneButton(contentFrame);
    backspace->setObjectName(QStringLiteral("backspaceButton"));
    // Placed at y = 514, level with the bottom keypad row.
    backspace->setGeometry(550, 514, 180, 80);
    backspace->borderWidth = 2;
    backspace->cornerRadius = 10;
    backspace->setPalette(keys);
    backspace->setFont(font);
    backspace->setText(QStringLiteral("Backspace"));
    connect(backspace, &QSelvaneButton::clicked, this,
            &QSelvaneVoiceCallPage::backspaceButtonClicked);
}

void QSelvaneVoiceCallPage::openPopup(QSelvanePopup* popup)
{
    CallPageParts::openOver(popup, this);
}

// ---- hooks of the device window ----

void QSelvaneVoiceCallPage::resetView()
{
    ensureContents();
    // Sets the same state selectModule(1) would: module 1 selected with the thick outline, module
    // 2 with the thin one.
    moduleIndex = 1;
    modulePanel1->resetModule();
    modulePanel2->resetModule();
    modulePanel1->setOutlineWidth(6);
    modulePanel2->setOutlineWidth(2);
}

void QSelvaneVoiceCallPage::handleInfo(const RpcParams& message)
{
    ensureContents();
    // Both panels receive every info message.
    modulePanel1->handleInfo(message);
    modulePanel2->handleInfo(message);
}

void QSelvaneVoiceCallPage::handleEvent(const RpcParams&) {}

void QSelvaneVoiceCallPage::setAudioLevels(const int* levels, int /*count*/, bool force)
{
    ensureContents();
    // The count is ignored, so levels must hold at least 29 entries. Entry 28 feeds both values of
    // the first pair and entry 19 both values of the second, so each pair shows one value twice.
    levelBars->setLevels(levels[28], levels[28], levels[19], levels[19], force);
}

// ---- status operations: only the voice codec counts ----

void QSelvaneVoiceCallPage::setBattery(int, int, int) {}
// These ignore every codec, the voice codec included; on this page only the call state and the
// remote numbers react.
void QSelvaneVoiceCallPage::setNetwork(int, int) {}
void QSelvaneVoiceCallPage::setChannelMode(int, int) {}
void QSelvaneVoiceCallPage::setCodingText(int, const QString&) {}
void QSelvaneVoiceCallPage::setLinkState(int) {}
void QSelvaneVoiceCallPage::setAuxState(int, int) {}
void QSelvaneVoiceCallPage::setLevels(int, int, int, int, int, bool) {}
void QSelvaneVoiceCallPage::setStatusText(int, const QString&) {}
void QSelvaneVoiceCallPage::setSipAccountEnabled(int, int, bool) {}
void QSelvaneVoiceCallPage::setSipQuality(int, int, int, int) {}
void QSelvaneVoiceCallPage::setSipAccountState(int, int, int) {}

void QSelvaneVoiceCallPage::setCallState(int codec, int indication)
{
    ensureContents();
    // Messages for other codecs change nothing here.
    if (codec != QSelvane::CodecVoice)
        return;
    // While a call is set up or runs the number cannot change.
    const bool inCall = indication == CallIndicationProgress ||
                        indication == CallIndicationEstablished ||
                        indication == CallIndicationSyncLost;
    // Read-only also blocks the keypad and Backspace, since both slots check isReadOnly before
    // editing.
    numberEdit->setReadOnly(inCall);
    callButton->setIcon(QSelvaneImages::icon(inCall ? QStringLiteral(":/images/phone-red.png")
                                                    : QStringLiteral(":/images/phone-green.png")));
}

const QString& QSelvaneVoiceCallPage::remoteNumber(int codec, int networkFamily)
{
    ensureContents();
    if (codec != QSelvane::CodecVoice)
        return noRemoteNumber();
    // The number is returned by reference to the member string, so a later setRemoteNumber or edit
    // changes what the caller sees.
    return networkFamily == TComDevice::VoiceFamily ? voiceNumber : otherNumber;
}

void QSelvaneVoiceCallPage::setRemoteNumber(int codec, const QString& number, int networkFamily)
{
    ensureContents();
    if (codec != QSelvane::CodecVoice)
        return;
    // Only the store that matches the family is updated, but the edit always shows the last number
    // set, whichever family it came from.
    if (networkFamily == TComDevice::VoiceFamily)
        voiceNumber = number;
    else
        otherNumber = number;
    numberEdit->setText(number);
}

void QSelvaneVoiceCallPage::resetCall(int codec)
{
    ensureContents();
    if (codec != QSelvane::CodecVoice)
        return;
    // Both families' numbers are cleared, not just the one on show.
    voiceNumber.clear();
    otherNumber.clear();
    numberEdit->clear();
}

// ---- number entry ----

void QSelvaneVoiceCallPage::dialButtonClicked()
{
    auto* key = qobject_cast<QSelvaneButton*>(sender());
    // sender() gives no key when the slot is called directly, so nothing is typed.
    if (!key || numberEdit->isReadOnly())
        return;
    // QLineEdit::insert places the text at the cursor and replaces any selected text.
    numberEdit->insert(key->text());
}

void QSelvaneVoiceCallPage::backspaceButtonClicked()
{
    if (!numberEdit->isReadOnly())
        numberEdit->backspace();
}

void QSelvaneVoiceCallPage::remoteNumberEdited(QString text)
{
    // Anything typed is stored as the voice-family number, even when the edit was showing the
    // other family's number.
    voiceNumber = text;
    emit remoteNumberChanged(QSelvane::CodecVoice, voiceNumber, TComDevice::VoiceFamily);
}

// ---- page links ----

void QSelvaneVoiceCallPage::bookButtonClicked()
{
    emit pageActivated(QSelvane::PageCallProfilesVoice);
}

void QSelvaneVoiceCallPage::homeButtonClicked()
{
    emit pageActivated(QSelvane::PageMain);
}

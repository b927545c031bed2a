// The home page: construction, the tiles and the page they ask for.
// QSelvaneMainPage_Status.cpp holds the status feeding, the indicators and
// the soft-key captions.
#include "QSelvaneMainPage.h"

#include "QSelvaneButton.h"
#include "QSelvaneColours.h"
#include "QSelvaneImages.h"
#include "QSelvaneSoftkeys.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneStatusPanel.h"
#include "QSelvaneToolbar.h"
#include "TMatrixSettings.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>

namespace {

// The width used to centre the status panel; the right-hand toolbar's x of 1160 is this width less
// its own 120.
constexpr int kScreenWidth = 1280;

const QColor kCyan(0, 204, 255);

// Takes the font by value, so the page's own font is left untouched.
QFont sizedFont(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

} // namespace

QPalette QSelvaneMainPage::linePalette(QPalette base, const QColor& colour)
{
    base.setBrush(QPalette::Window, QBrush(colour, Qt::NoBrush));
    base.setBrush(QPalette::WindowText, QBrush(colour, Qt::SolidPattern));
    return base;
}

QSelvaneMainPage::QSelvaneMainPage(QWidget* window, QSelvaneStatusBar* statusBar)
    : QSelvanePageWidget(window), m_statusBar(statusBar)
{
    // Signals are connected before any widget exists; deviceStateChanged calls ensureContents
    // before it touches the tiles.
    connectModels();
    initContents();
}

void QSelvaneMainPage::buildContents()
{
    // The tiles start with the recorder option the device reports when they are built; later
    // changes come through deviceStateChanged.
    setupUi();
    enableRecorderTiles();
}

// The widgets belong to the page; only the slot map needs letting go.
QSelvaneMainPage::~QSelvaneMainPage()
{
    m_softKeyButtons.clear();
}

void QSelvaneMainPage::setupUi()
{
    const QPalette cyan = linePalette(palette(), kCyan);
    const QPalette black = linePalette(palette(), Qt::black);
    // Cyan for the soft keys, black for the tiles, white for the indicators.
    const QPalette white = linePalette(palette(), Qt::white);

    m_statusPanel = new QSelvaneStatusPanel(this);
    m_statusPanel->setObjectName(QStringLiteral("statusPanel"));
    // Centred horizontally: a panel 600 px wide lands at x 340.
    m_statusPanel->move((kScreenWidth - m_statusPanel->width()) / 2, 7);
    // Both streams start in channel mode 0 until status arrives.
    m_statusPanel->setChannelMode(QSelvane::CodecStream1, 0);
    m_statusPanel->setChannelMode(QSelvane::CodecStream2, 0);

    // Parented to contentFrame, unlike the status panel and the indicators, which hang on the page
    // itself.
    auto* leftHandle = new QSelvaneToolbar(true, contentFrame);
    leftHandle->setGeometry(0, 88, 120, 500);
    auto* rightHandle = new QSelvaneToolbar(false, contentFrame);
    rightHandle->setGeometry(1160, 88, 120, 500);

    buildIndicators(white, sizedFont(font(), 24));
    buildSoftKeys(cyan, sizedFont(font(), 28));
    buildTiles(black, sizedFont(font(), 34));
}

void QSelvaneMainPage::buildIndicators(const QPalette& white, const QFont& font)
{
    struct Row
    {
        QSelvaneButton** button;
        const char* text;
        const char* name;
        int x;
    };
    // Each row holds the address of the member to fill, so the loop stores every new button there.
    // From left to right on screen the order is Contact 1, Info 1, Info 2, Contact 2, each 150 px
    // wide at y 120.
    const Row rows[] = {
        {&m_info1Button, "Info 1", "info1Button", 469},
        {&m_info2Button, "Info 2", "info2Button", 661},
        {&m_contact1Button, "Contact 1", "contact1Button", 295},
        {&m_contact2Button, "Contact 2", "contact2Button", 835},
    };
    for (const Row& row : rows) {
        auto* button = new QSelvaneButton(this);
        button->setObjectName(QLatin1String(row.name));
        button->borderWidth = 2;
        button->cornerRadius = 4;
        button->setPalette(white);
        button->setFont(font);
        button->setText(QLatin1String(row.text));
        button->setGeometry(row.x, 120, 150, 45);
        *row.button = button;
    }
}

void QSelvaneMainPage::buildSoftKeys(const QPalette& cyan, const QFont& font)
{
    using Slot = void (QSelvaneMainPage::*)();
    struct Row
    {
        int x;
        Slot clicked;
        Slot pressed;
        Slot released;
    };
    // Row i serves F(i+1): its clicked slot goes to the click twin, and its pressed and released
    // slots go to the press twin.
    const Row rows[SoftKeySlots] = {
        {200, &QSelvaneMainPage::function11Clicked, &QSelvaneMainPage::function21Pressed,
         &QSelvaneMainPage::function21Released},
        {430, &QSelvaneMainPage::function12Clicked, &QSelvaneMainPage::function22Pressed,
         &QSelvaneMainPage::function22Released},
        {660, &QSelvaneMainPage::function13Clicked, &QSelvaneMainPage::function23Pressed,
         &QSelvaneMainPage::function23Released},
        {890, &QSelvaneMainPage::function14Clicked, &QSelvaneMainPage::function24Pressed,
         &QSelvaneMainPage::function24Released},
    };
    for (int slot = 0; slot < SoftKeySlots; ++slot) {
        const QString caption = QStringLiteral("F%1").arg(slot + 1);
        // Two buttons share one place in each slot: the click twin starts shown and enabled, the
        // press twin hidden and disabled, so only one of them answers a touch.
        QSelvaneButton* twins[2];
        for (QSelvaneButton*& twin : twins) {
            twin = new QSelvaneButton(contentFrame);
            // Each twin is 180x64 at y 586, and the slots are 230 px apart starting at x 200.
            twin->setGeometry(rows[slot].x, 586, 180, 64);
            twin->borderWidth = 2;
            twin->cornerRadius = 10;
            twin->setPalette(cyan);
            twin->setFont(font);
            twin->setText(caption);
        }
        twins[0]->setObjectName(QStringLiteral("click") + caption);
        twins[1]->setObjectName(QStringLiteral("press") + caption);
        twins[1]->setEnabled(false);
        twins[1]->hide();
        // The twins report different signals: the click twin a whole click, the press twin its
        // press and its release separately.
        connect(twins[0], &QSelvaneButton::clicked, this, rows[slot].clicked);
        connect(twins[1], &QSelvaneButton::pressed, this, rows[slot].pressed);
        connect(twins[1], &QSelvaneButton::released, this, rows[slot].released);
        m_clickButtons[slot] = twins[0];
        m_pressButtons[slot] = twins[1];
        // The slot map starts with each slot's click twin; softKeyButton() reads from it.
        m_softKeyButtons.insert(slot, twins[0]);
    }
}

void QSelvaneMainPage::buildTiles(const QPalette& black, const QFont& font)
{
    struct Row
    {
        Tile tile;
        int x;
        int y;
        const char* image;
        const char* caption;
        const char* name;
        void (QSelvaneMainPage::*clicked)();
    };
    // The recording, folder and editor pages would otherwise be out of
    // reach: the three free places of the grid lead to them.
    const Row rows[TileCount] = {
        {TileStream1, 145, 220, ":/images/network.png", QT_TR_NOOP("Stream 1"), "Stream1",
         &QSelvaneMainPage::page1Clicked},
        {TileVoice, 311, 220, ":/images/voice-call.png", QT_TR_NOOP("Voice"), "Voice",
         &QSelvaneMainPage::page2Clicked},
        {TileMixer, 477, 220, ":/images/mixer.png", QT_TR_NOOP("Mixer"), "Mixer",
         &QSelvaneMainPage::page3Clicked},
        {TileAudio, 643, 220, ":/images/audio.png", QT_TR_NOOP("Audio"), "Audio",
         &QSelvaneMainPage::page4Clicked},
        {TileSettings, 809, 220, ":/images/settings.png", QT_TR_NOOP("Settings"), "Settings",
         &QSelvaneMainPage::page5Clicked},
        {TileTools, 975, 220, ":/images/tools.png", QT_TR_NOOP("Tools"), "Tools",
         &QSelvaneMainPage::page6Clicked},
        {TileStream2, 145, 382, ":/images/network.png", QT_TR_NOOP("Stream 2"), "Stream2",
         &QSelvaneMainPage::page7Clicked},
        {TileRecorder, 477, 382, ":/images/rec-red.png", QT_TR_NOOP("Recorder"), "Recorder",
         &QSelvaneMainPage::page9Clicked},
        {TileFiles, 643, 382, ":/images/open_folder.png", QT_TR_NOOP("Files"), "Files",
         &QSelvaneMainPage::page10Clicked},
        {TileEditor, 809, 382, ":/images/waves.png", QT_TR_NOOP("Editor"), "Editor",
         &QSelvaneMainPage::page11Clicked},
        {TileStatus, 975, 382, ":/images/status.png", QT_TR_NOOP("Status"), "Status",
         &QSelvaneMainPage::page12Clicked},
    };
    // Two grid rows at y 220 and y 382, with columns 166 px apart starting at x 145; the second
    // row leaves the column at 311 empty. Each 160x90 button has its caption 106 px below its top.
    for (const Row& row : rows) {
        auto* button = new QSelvaneButton(contentFrame);
        button->setObjectName(QStringLiteral("tile") + QLatin1String(row.name));
        button->setGeometry(row.x, row.y, 160, 90);
        button->borderWidth = 1;
        button->cornerRadius = 0;
        button->setPalette(black);
        button->setIcon(QSelvaneImages::icon(QString::fromLatin1(row.image)));
        // Each tile's click goes to its own pageNClicked slot, which only emits pageActivated.
        connect(button, &QSelvaneButton::clicked, this, row.clicked);

        // QT_TR_NOOP only marks the caption for extraction; tr() here translates it under this
        // class's context.
        auto* caption = new QLabel(tr(row.caption), contentFrame);
        caption->setObjectName(QStringLiteral("caption") + QLatin1String(row.name));
        caption->setGeometry(row.x, row.y + 106, 160, 45);
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(font);

        // Stored by the row's tile value, not by loop order, so tileButton(TileFiles) finds the
        // Files tile.
        m_pageButtons[row.tile] = button;
        m_pageLabels[row.tile] = caption;
    }
    // Voice starts hidden; setVoiceVisible shows it.
    setTileVisible(TileVoice, false);
}

void QSelvaneMainPage::connectModels()
{
    connect(TComDevice::instance(), &TComDevice::deviceStateChanged, this,
            &QSelvaneMainPage::deviceStateChanged);
    TAudioSettings* audio = TAudioSettings::instance();
    connect(audio, &TAudioSettings::controllerStateChanged, this,
            &QSelvaneMainPage::audioControllerStateChanged);
    connect(audio, &TAudioSettings::controllerParamChanged, this,
            &QSelvaneMainPage::audioControllerParamChanged);
    TMatrixSettings* matrix = TMatrixSettings::instance();
    connect(matrix, &TMatrixSettings::audioConfigChanged, this,
            &QSelvaneMainPage::matrixAudioConfigChanged);
    connect(matrix, &TMatrixSettings::inputNameChanged, this,
            &QSelvaneMainPage::matrixInputNameChanged);
    connect(QSelvaneSoftkeys::instance(), &QSelvaneSoftkeys::softKeyFunctionChanged, this,
            &QSelvaneMainPage::softKeyFunctionChanged);
}

void QSelvaneMainPage::setTileVisible(Tile tile, bool visible)
{
    // Button and caption always change together, so a hidden tile leaves no caption behind.
    m_pageButtons[tile]->setVisible(visible);
    m_pageLabels[tile]->setVisible(visible);
}

// A locked tile says so by its grey caption (the icon does not change).
void QSelvaneMainPage::setTileEnabled(Tile tile, bool enabled)
{
    // A disabled button emits no clicks. Only the caption colour marks the state: white when
    // enabled, mid-grey (127,127,127) when locked.
    m_pageButtons[tile]->setEnabled(enabled);
    QLabel* caption = m_pageLabels[tile];
    QSelvaneColours::setTextColour(caption, enabled ? QColor(Qt::white) : QColor(127, 127, 127));
}

void QSelvaneMainPage::showEvent(QShowEvent* event)
{
    // The tile arrays stay null until the contents are built, so this call comes before any tile
    // is touched.
    ensureContents();
    // Worked out again on each show, so a change of access level takes effect the next time the
    // page appears; only the operator level locks Mixer and Audio.
    const bool unlocked = QSelvane::accessLevel != QSelvane::OperatorLevel;
    setTileEnabled(TileMixer, unlocked);
    setTileEnabled(TileAudio, unlocked);
    QSelvanePageWidget::showEvent(event);
}

void QSelvaneMainPage::showStream2ByCodecMode()
{
    // Only codec mode 1 shows Stream 2; any other mode hides it.
    setTileVisible(TileStream2, TComDevice::instance()->codecMode == 1);
}

void QSelvaneMainPage::enableRecorderTiles()
{
    // Recorder, Files and Editor all follow the one OptRecorder bit of the device options.
    const bool recorder = (TComDevice::instance()->options & TComDevice::OptRecorder) != 0;
    for (Tile tile : {TileRecorder, TileFiles, TileEditor})
        setTileEnabled(tile, recorder);
}

void QSelvaneMainPage::deviceStateChanged(TComDevice::DeviceState state)
{
    // Other device states leave the page untouched.
    if (state != TComDevice::DeviceInitialized)
        return;
    ensureContents();
    // Codec mode and options are read here only once the device is initialised.
    showStream2ByCodecMode();
    enableRecorderTiles();
}

// ---- The tiles: each asks the device window for its page ----

void QSelvaneMainPage::page1Clicked()
{
    emit pageActivated(QSelvane::PageAoIPCall1);
}

void QSelvaneMainPage::page2Clicked()
{
    // Reachable only while the Voice tile is shown.
    emit pageActivated(QSelvane::PageVoiceCall);
}

void QSelvaneMainPage::page3Clicked()
{
    // Reachable only while the Mixer tile is enabled, that is, above the operator level.
    emit pageActivated(QSelvane::PageMixerInput);
}

void QSelvaneMainPage::page4Clicked()
{
    emit pageActivated(QSelvane::PageAudio);
}

void QSelvaneMainPage::page5Clicked()
{
    emit pageActivated(QSelvane::PageNetwork);
}

void QSelvaneMainPage::page6Clicked()
{
    emit pageActivated(QSelvane::PageTools);
}

void QSelvaneMainPage::page7Clicked()
{
    // Stream 2's tile is visible only in codec mode 1.
    emit pageActivated(QSelvane::PageAoIPCall2);
}

void QSelvaneMainPage::page9Clicked()
{
    // This slot, like the Files and Editor slots, fires only when the OptRecorder bit has enabled
    // its tile.
    emit pageActivated(QSelvane::PageRecording);
}

void QSelvaneMainPage::page10Clicked()
{
    emit pageActivated(QSelvane::PageFolder);
}

void QSelvaneMainPage::page11Clicked()
{
    emit pageActivated(QSelvane::PageEditor);
}

void QSelvaneMainPage::page12Clicked()
{
    emit pageActivated(QSelvane::PageStatus);
}

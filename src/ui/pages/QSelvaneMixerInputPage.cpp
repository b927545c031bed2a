/*
 * Builds and runs the STREAMS page: a scrollable grid of matrix nodes with one column per entry of
 * inputColumns and five output rows, plus side arrows with L/R letters and three level meters for
 * the stream and voice sends. Nodes are stored per output row in maps keyed by the input they
 * route, so a nodeChanged report, which carries an input and an output, finds its node directly. A
 * click goes to the model through applyNodeClick, and the node is then set from what the model
 * reports. Device state changes only enable or disable columns and the AES67 navigation. The
 * accessors and the model slots call ensureContents before touching any map or meter.
 */
#include "QSelvaneMixerInputPage.h"

#include "QSelvaneAudioChannels.h"
#include "QSelvaneBars.h"
#include "QSelvaneButton.h"
#include "QSelvaneMatrixArrow.h"
#include "QSelvaneMatrixLabel.h"
#include "QSelvaneMatrixNode.h"
#include "QSelvaneMatrixScrollArea.h"
#include "TMatrixSettings.h"

#include <QLabel>

namespace {

// The grid: one column per source, one row per output, in cells of 104 x 74
// below the slanted column captions.
constexpr int CellWidth = 104;
constexpr int CellHeight = 74;
constexpr int CaptionHeight = 150;
const QRect kScrollArea(0, 0, 936, 540);
// Grid height is the caption band plus the five rows: 150 + 5 × 74 = 520, inside the 540-high
// scroll area.
const QSize kGrid(QSelvane::InputColumnCount* CellWidth, 520);
constexpr float CaptionAngle = -45.0f;

// Beside the grid, at the right edge of the area: an arrow and a side letter
// per output row (the arrow 3 pixels below the letter's top).
constexpr int ArrowX = 936;
constexpr int SideX = 970;
// Letters sit at y 182 + o × 74 for the four stereo rows; the voice row has only its arrow, at
// kVoiceArrow.
constexpr int FirstSideY = 182;
const QSize kArrow(26, 20);
const QSize kSide(26, 26);
const char* const kSides[] = {QT_TRANSLATE_NOOP("QSelvaneMixerInputPage", "L"),
                              QT_TRANSLATE_NOOP("QSelvaneMixerInputPage", "R"),
                              QT_TRANSLATE_NOOP("QSelvaneMixerInputPage", "L"),
                              QT_TRANSLATE_NOOP("QSelvaneMixerInputPage", "R")};
const QRect kVoiceArrow(936, 481, 26, 20);

// The send levels of the three buses.
struct LevelDef
{
    QRect label;
    QRect bars;
    const char* text;
};
const LevelDef kStream1{QRect(1008, 204, 250, 25), QRect(1008, 234, 250, 25),
                        QT_TRANSLATE_NOOP("QSelvaneMixerInputPage", "Stream 1")};
const LevelDef kStream2{QRect(1008, 352, 250, 25), QRect(1008, 382, 250, 25),
                        QT_TRANSLATE_NOOP("QSelvaneMixerInputPage", "Stream 2")};
// The two stream buses get stereo meters; the voice bar is half as high (12 pixels) and built
// mono.
const LevelDef kVoice{QRect(1008, 468, 250, 25), QRect(1008, 498, 250, 12),
                      QT_TRANSLATE_NOOP("QSelvaneMixerInputPage", "Voice Call")};

// Navigation slots fall at x 514, 674, 834 and 994.
constexpr int FirstNavigationX = 514;
constexpr int NavigationPitch = 160;

// The left input of the sources whose voice node also routes the right one.
bool isStereoVoiceSource(int input)
{
    // Only these left inputs count as stereo voice sources; nodeClicked pairs each of them with
    // the input that follows it.
    return input == QSelvane::InputUsbL || input == QSelvane::InputPlayerL ||
           input == QSelvane::InputStream1RxL || input == QSelvane::InputStream2RxL;
}

// A stream's receive never goes back into its own send.
bool isLoop(int input, int output)
{
    // Loop cells: stream 1 receive on the stream 1 send rows, stream 2 receive on the stream 2
    // rows, and voice receive on the voice row. Every other cell is not a loop.
    switch (output) {
    case QSelvane::OutputStream1L:
    case QSelvane::OutputStream1R:
        return input == QSelvane::InputStream1RxL || input == QSelvane::InputStream1RxR;
    case QSelvane::OutputStream2L:
    case QSelvane::OutputStream2R:
        return input == QSelvane::InputStream2RxL || input == QSelvane::InputStream2RxR;
    case QSelvane::OutputVoice:
        return input == QSelvane::InputVoiceRx;
    default:
        return false;
    }
}

// The right outputs of the stereo sends take the right input of a column.
bool isRightOutput(int output)
{
    return output == QSelvane::OutputStream1R || output == QSelvane::OutputStream2R;
}

bool isAvailable(int input)
{
    // At build time an input is enabled only when it is not optional, not spare, and not a player
    // input marked unavailable; deviceStateChanged can later widen this.
    return !QSelvane::isOptionalInput(input) && !QSelvane::isSpareInput(input) &&
           !QSelvane::isPlayerInputUnavailable(input);
}

// The lines of a node: the grid starts at column 0 (no line to the left) and
// the voice row is the last one (no line down).
int nodeLines(int column, int output)
{
    // Example: column 0 of the voice row gets Right|Up only, while any other column of a stream
    // row gets all four lines.
    if (output == QSelvane::OutputVoice)
        return column == 0
                   ? QSelvaneMatrixNode::Right | QSelvaneMatrixNode::Up
                   : QSelvaneMatrixNode::Left | QSelvaneMatrixNode::Right | QSelvaneMatrixNode::Up;
    return column == 0
               ? QSelvaneMatrixNode::Right | QSelvaneMatrixNode::Up | QSelvaneMatrixNode::Down
               : QSelvaneMatrixNode::AllDirections;
}

} // namespace

QSelvaneMixerInputPage::QSelvaneMixerInputPage(QWidget* parent) : QSelvaneMixerBasePage(parent)
{
    initContents();

    TMatrixSettings* matrix = TMatrixSettings::instance();
    connect(TComDevice::instance(), &TComDevice::deviceStateChanged, this,
            &QSelvaneMixerInputPage::deviceStateChanged);
    connect(matrix, &TComController::controllerStateChanged, this,
            &QSelvaneMixerInputPage::matrixControllerStateChanged);
    connect(matrix, &TMatrixSettings::nodeChanged, this,
            &QSelvaneMixerInputPage::matrixNodeChanged);
}

void QSelvaneMixerInputPage::buildContents()
{
    QSelvaneMixerBasePage::buildContents();
    setupUi();
}

QSelvaneMixerInputPage::~QSelvaneMixerInputPage() = default;

void QSelvaneMixerInputPage::setupUi()
{
    buildGrid();
    buildLevels();

    const Navigation headphones =
        addNavigation(FirstNavigationX, QStringLiteral(":/images/headphone-white.png"),
                      tr("1, 2/B, A"), NavLook::Normal);
    connect(headphones.button, &QAbstractButton::clicked, this,
            &QSelvaneMixerInputPage::headphoneClicked);
    addNavigation(FirstNavigationX + NavigationPitch, QStringLiteral(":/images/input-blue.png"),
                  tr("STREAMS"), NavLook::Current);
    const Navigation output1 =
        addNavigation(FirstNavigationX + 2 * NavigationPitch,
                      QStringLiteral(":/images/output-white.png"), tr("LINE/USB"), NavLook::Normal);
    connect(output1.button, &QAbstractButton::clicked, this,
            &QSelvaneMixerInputPage::mixerOutput1Clicked);
    const Navigation output2 =
        addNavigation(FirstNavigationX + 3 * NavigationPitch,
                      QStringLiteral(":/images/output-gray.png"), tr("AES67"), NavLook::Disabled);
    connect(output2.button, &QAbstractButton::clicked, this,
            &QSelvaneMixerInputPage::mixerOutput2Clicked);
    aes67Button = output2.button;
    aes67Label = output2.caption;
}

void QSelvaneMixerInputPage::buildGrid()
{
    // The grid's full width is InputColumnCount × 104, and each drag step moves exactly one
    // column.
    scrollArea = new QSelvaneMatrixScrollArea(false, contentFrame);
    scrollArea->setGeometry(kScrollArea);
    scrollArea->dragStep = CellWidth;
    // The grid frame has no parent here; setWidget below hands it to the scroll area.
    auto* grid = new QFrame;
    grid->resize(kGrid);

    const QFont textFont = pageFont();
    const auto& columns = QSelvane::inputColumns();
    for (int k = 0; k < QSelvane::InputColumnCount; ++k) {
        const QSelvane::InputColumnDef& column = columns[k];
        const int x = k * CellWidth;
        auto* caption = new QSelvaneMatrixLabel(CaptionAngle, grid);
        caption->setGeometry(x, 0, CellWidth, CaptionHeight);
        caption->setFont(textFont);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        caption->setWordWrap(true);
        caption->setTextFormat(Qt::PlainText);
        caption->setText(column.label);
        caption->index = k;
        caption->input = column.left;
        caption->setEnabled(isAvailable(column.left));
        // Captions are keyed by the column's left input, the key that enableInputs and columnLabel
        // use.
        columnLabels[column.left] = caption;

        for (int o = 0; o < OutputRows; ++o) {
            // On the right stream rows a node routes the column's right input; every other row,
            // the voice row included, routes the left input.
            const int input = isRightOutput(o) ? column.right : column.left;
            // Loop cells are built with false as the node's first argument, and all other cells
            // with true.
            auto* node = new QSelvaneMatrixNode(!isLoop(input, o), grid);
            node->setGeometry(x, CaptionHeight + o * CellHeight, CellWidth, CellHeight);
            node->setState(nodeLines(k, o));
            node->index = k;
            node->input = input;
            node->output = o;
            node->setEnabled(isAvailable(input));
            connect(node, &QAbstractButton::clicked, this, &QSelvaneMixerInputPage::nodeClicked);
            // Keyed by the routed input, so node(in, ou) finds a right-row node by its right input
            // rather than by the column's left one.
            outputNodes[o][input] = node;
        }
    }
    scrollArea->setWidget(grid);

    // Only the four stereo rows get an arrow and a side letter; the voice row gets its arrow
    // below, without a letter.
    for (int o = 0; o < 4; ++o) {
        const int y = FirstSideY + o * CellHeight;
        auto* arrow = new QSelvaneMatrixArrow(1, contentFrame);
        arrow->setGeometry(QRect(QPoint(ArrowX, y + 3), kArrow));
        // tr finds the strings marked with QT_TRANSLATE_NOOP because both use this class's
        // context.
        addLabel(QRect(QPoint(SideX, y), kSide), tr(kSides[o]), 26,
                 Qt::AlignLeft | Qt::AlignVCenter);
    }
    auto* voiceArrow = new QSelvaneMatrixArrow(1, contentFrame);
    voiceArrow->setGeometry(kVoiceArrow);
}

void QSelvaneMixerInputPage::buildLevels()
{
    // Each bus gets a caption and a bars widget, and both are written back into the page's members
    // through the reference parameters.
    const auto build = [this](const LevelDef& def, bool stereo, QLabel*& label,
                              QSelvaneBars*& bars) {
        label = addLabel(def.label, tr(def.text), 26, Qt::AlignLeft | Qt::AlignVCenter);
        bars = new QSelvaneBars(contentFrame);
        bars->setGeometry(def.bars);
        bars->setStereo(stereo);
        // Bars start at NoLevel with force set, so they show no signal until the first levels
        // arrive.
        bars->setLevels(NoLevel, NoLevel, true);
    };
    build(kStream1, true, stream1Label, stream1Bars);
    build(kStream2, true, stream2Label, stream2Bars);
    build(kVoice, false, voiceLabel, voiceBars);
}

QSelvaneMatrixNode* QSelvaneMixerInputPage::node(int input, int output) const
{
    ensureContents();
    // Rows outside 0..4 return null before the array is indexed.
    if (output < 0 || output >= OutputRows)
        return nullptr;
    return itemAt(outputNodes[output], input);
}

QSelvaneMatrixLabel* QSelvaneMixerInputPage::columnLabel(int input) const
{
    ensureContents();
    return itemAt(columnLabels, input);
}

void QSelvaneMixerInputPage::setAudioLevels(const int* levels, int count, bool force)
{
    ensureContents();
    const auto level = [levels, count](int index) {
        // Missing data reads as NoLevel: a null array, or an index at or past count. Example: with
        // count 10, any send whose input index is 10 or more shows NoLevel.
        return levels && index < count ? levels[index] : NoLevel;
    };
    // Levels are indexed by each bus's Tx inputs: left and right for the two streams, the single
    // Tx input for voice.
    stream1Bars->setLevels(level(QSelvane::InputStream1TxL), level(QSelvane::InputStream1TxR),
                           force);
    stream2Bars->setLevels(level(QSelvane::InputStream2TxL), level(QSelvane::InputStream2TxR),
                           force);
    voiceBars->setLevel(level(QSelvane::InputVoiceTx), force);
}

template <class Rule> void QSelvaneMixerInputPage::enableInputs(Rule enabled)
{
    // A caption is judged by its left input and a node by the input it routes, so the two halves
    // of a stereo column can end up differently enabled.
    for (const auto& [input, caption] : columnLabels)
        caption->setEnabled(enabled(input));
    for (const auto& nodes : outputNodes)
        for (const auto& [input, node] : nodes)
            node->setEnabled(enabled(input));
}

void QSelvaneMixerInputPage::resetView()
{
    ensureContents();
    // Returns the AES67 navigation to grey and the inputs to their build-time availability.
    showAes67Navigation({aes67Button, aes67Label}, false);
    enableInputs(isAvailable);
}

void QSelvaneMixerInputPage::deviceStateChanged(TComDevice::DeviceState state)
{
    ensureContents();
    // Only the initialized state changes anything; every other state leaves the page as it is.
    if (state != TComDevice::DeviceInitialized)
        return;
    const TComDevice* device = TComDevice::instance();
    // Undocked, the column enables are left untouched. Docked, the Ravenna option decides whether
    // AES67 inputs are enabled along with everything that is not spare.
    if (device->docked) {
        if (device->options & TComDevice::OptRavenna) {
            showAes67Navigation({aes67Button, aes67Label}, true);
            enableInputs([](int input) { return !QSelvane::isSpareInput(input); });
        } else {
            enableInputs([](int input) {
                return !QSelvane::isAes67Input(input) && !QSelvane::isSpareInput(input);
            });
        }
    }
    // Runs after the docking rule, so the player columns always end up with the player's own
    // availability, whatever the rule above set.
    const bool player = !QSelvane::isPlayerUnavailable();
    for (const auto& [input, caption] : columnLabels)
        if (QSelvane::isPlayerInput(input))
            caption->setEnabled(player);
    for (const auto& nodes : outputNodes)
        for (const auto& [input, node] : nodes)
            if (QSelvane::isPlayerInput(input))
                node->setEnabled(player);
}

void QSelvaneMixerInputPage::matrixControllerStateChanged(TComController* sender)
{
    ensureContents();
    // Nothing happens until the matrix controller is ready; after that, every node is reloaded
    // from the model.
    if (!sender || sender->state() != TComController::StateReady)
        return;
    for (const QSelvane::InputColumnDef& column : QSelvane::inputColumns()) {
        // The inputs per row mirror buildGrid, right inputs on the right stream rows and left
        // inputs elsewhere, so each call finds the node built there.
        matrixNodeChanged(QSelvane::Inputs(column.left), QSelvane::OutputStream1L);
        matrixNodeChanged(QSelvane::Inputs(column.right), QSelvane::OutputStream1R);
        matrixNodeChanged(QSelvane::Inputs(column.left), QSelvane::OutputStream2L);
        matrixNodeChanged(QSelvane::Inputs(column.right), QSelvane::OutputStream2R);
        matrixNodeChanged(QSelvane::Inputs(column.left), QSelvane::OutputVoice);
    }
}

void QSelvaneMixerInputPage::matrixNodeChanged(QSelvane::Inputs in, QSelvane::Outputs ou)
{
    ensureContents();
    // showModelNode ignores a null node, so a report for an input or output without a node on this
    // page does nothing.
    showModelNode(node(in, ou), in, ou);
}

void QSelvaneMixerInputPage::nodeClicked(bool checked)
{
    // Null while updating or for a sender that is not a node; otherwise the model has already been
    // asked to set this node.
    const QSelvaneMatrixNode* clicked = applyNodeClick(sender(), checked);
    if (!clicked)
        return;
    const auto in = QSelvane::Inputs(clicked->input);
    const auto ou = QSelvane::Outputs(clicked->output);
    // The voice send is mono: a stereo source goes to it with both sides.
    if (ou == QSelvane::OutputVoice && isStereoVoiceSource(in))
        TMatrixSettings::instance()->setNode(QSelvane::Inputs(in + 1), ou, checked);
}

#include "QSelvaneMixerOutput1Page.h"

#include "QSelvaneAudioChannels.h"
#include "QSelvaneButton.h"
#include "QSelvaneMatrixLabel.h"
#include "QSelvaneMatrixNode.h"
#include "QSelvaneMatrixScrollArea.h"
#include "QSelvaneMixerOutputGrid.h"
#include "TMatrixSettings.h"

#include <QLabel>

namespace {

// Matches the grid frame: (4 + 1) * 104 = 520 pixels for the caption column and four node columns,
// leaving 20 pixels of the 540.
const QRect kMatrixArea(0, 95, 540, 444);
// A column's index here is its index in columnNodes, the column passed to nodeLines and the result
// of columnOf, and kCaptions must stay in the same order.
const int kOutputs[] = {QSelvane::OutputLine1, QSelvane::OutputLine2, QSelvane::OutputUsbL,
                        QSelvane::OutputUsbR};
// Marked for translation in this class's context, so tr(caption) in setupUi finds the
// translations.
const char* const kCaptions[] = {QT_TRANSLATE_NOOP("QSelvaneMixerOutput1Page", "LINE 1"),
                                 QT_TRANSLATE_NOOP("QSelvaneMixerOutput1Page", "LINE 2"),
                                 QT_TRANSLATE_NOOP("QSelvaneMixerOutput1Page", "USB L"),
                                 QT_TRANSLATE_NOOP("QSelvaneMixerOutput1Page", "USB R")};
// Navigation buttons sit at 514, 674, 834 and 994.
constexpr int FirstNavigationX = 514;
constexpr int NavigationPitch = 160;

bool isUsbOutput(int output)
{
    return output == QSelvane::OutputUsbL || output == QSelvane::OutputUsbR;
}

bool isUsbInput(int input)
{
    return input == QSelvane::InputUsbL || input == QSelvane::InputUsbR;
}

// The inputs a device has without its docking station.
bool isBuiltInInput(int input)
{
    return input == QSelvane::InputMic1 || input == QSelvane::InputMic2 ||
           (input >= QSelvane::InputVoiceRx && input <= QSelvane::InputVoiceTx);
}

// No line down from the last row, none to the right of the last column.
int nodeLines(int row, int rowCount, int column)
{
    // All four lines to start with. For example, the last of 6 rows (row 5) in column 3 keeps only
    // Left and Up.
    int lines = QSelvaneMatrixNode::Left | QSelvaneMatrixNode::Right | QSelvaneMatrixNode::Up |
                QSelvaneMatrixNode::Down;
    if (row == rowCount - 1)
        lines &= ~QSelvaneMatrixNode::Down;
    // The last column is taken from kOutputs, so this test fits only this page's four columns.
    if (column == int(std::size(kOutputs)) - 1)
        lines &= ~QSelvaneMatrixNode::Right;
    return lines;
}

} // namespace

QSelvaneMixerOutput1Page::QSelvaneMixerOutput1Page(QWidget* parent) : QSelvaneMixerBasePage(parent)
{
    initContents();

    TMatrixSettings* matrix = TMatrixSettings::instance();
    connect(TComDevice::instance(), &TComDevice::deviceStateChanged, this,
            &QSelvaneMixerOutput1Page::deviceStateChanged);
    connect(matrix, &TComController::controllerStateChanged, this,
            &QSelvaneMixerOutput1Page::matrixControllerStateChanged);
    connect(matrix, &TMatrixSettings::nodeChanged, this,
            &QSelvaneMixerOutput1Page::matrixNodeChanged);
}

// The base contents come first because setupUi places the grid on contentFrame.
void QSelvaneMixerOutput1Page::buildContents()
{
    QSelvaneMixerBasePage::buildContents();
    setupUi();
}

QSelvaneMixerOutput1Page::~QSelvaneMixerOutput1Page() = default;

void QSelvaneMixerOutput1Page::setupUi()
{
    QSelvaneMixerOutputGrid::Def def;
    def.area = kMatrixArea;
    def.outputs.assign(std::begin(kOutputs), std::end(kOutputs));
    for (const char* caption : kCaptions)
        def.captions << tr(caption);
    // No loop from the USB input back to the USB send.
    def.checkable = [](int input, int output) {
        // For example, InputUsbL against OutputUsbR is not checkable, while InputUsbL against
        // OutputLine1 is.
        return !(isUsbOutput(output) && isUsbInput(input));
    };
    def.lines = nodeLines;
    const auto& rows = QSelvane::output1Rows();
    QSelvaneMixerOutputGrid::Widgets grid = QSelvaneMixerOutputGrid::build(
        contentFrame, def, rows.data(), int(rows.size()), pageFont());
    // The grid's maps move into the page, and the page keeps them for lookups and enabling.
    scrollArea = grid.area;
    rowLabels = std::move(grid.rowLabels);
    columnNodes = std::move(grid.nodes);

    // Player rows follow player availability. Other rows are enabled unless they are AES67 or
    // spare inputs.
    for (const auto& [input, caption] : rowLabels)
        caption->setEnabled(QSelvane::isPlayerInput(input)
                                ? !QSelvane::isPlayerUnavailable()
                                : !QSelvane::isAes67Input(input) && !QSelvane::isSpareInput(input));
    for (const auto& nodes : columnNodes)
        for (const auto& [input, node] : nodes) {
            // Disabled until deviceStateChanged decides, by the device's equipment, which nodes it
            // enables.
            node->setEnabled(false);
            connect(node, &QAbstractButton::clicked, this, &QSelvaneMixerOutput1Page::nodeClicked);
        }

    const Navigation headphones =
        addNavigation(FirstNavigationX, QStringLiteral(":/images/headphone-white.png"),
                      tr("1, 2/B, A"), NavLook::Normal);
    connect(headphones.button, &QAbstractButton::clicked, this,
            &QSelvaneMixerOutput1Page::headphoneClicked);
    const Navigation input =
        addNavigation(FirstNavigationX + NavigationPitch,
                      QStringLiteral(":/images/input-white.png"), tr("STREAMS"), NavLook::Normal);
    connect(input.button, &QAbstractButton::clicked, this,
            &QSelvaneMixerOutput1Page::mixerInputClicked);
    // The button for this page itself gets no click connection.
    addNavigation(FirstNavigationX + 2 * NavigationPitch,
                  QStringLiteral(":/images/output-blue.png"), tr("LINE/USB"), NavLook::Current);
    const Navigation output2 =
        addNavigation(FirstNavigationX + 3 * NavigationPitch,
                      QStringLiteral(":/images/output-gray.png"), tr("AES67"), NavLook::Disabled);
    connect(output2.button, &QAbstractButton::clicked, this,
            &QSelvaneMixerOutput1Page::mixerOutput2Clicked);
    // Kept so that resetView and deviceStateChanged can show or hide the AES67 navigation.
    aes67Button = output2.button;
    aes67Label = output2.caption;
}

int QSelvaneMixerOutput1Page::columnOf(int output) const
{
    // Linear search in kOutputs; -1 for an output that has no column on this page.
    for (size_t c = 0; c < std::size(kOutputs); ++c)
        if (kOutputs[c] == output)
            return int(c);
    return -1;
}

QSelvaneMatrixNode* QSelvaneMixerOutput1Page::node(int input, int output) const
{
    ensureContents();
    const int column = columnOf(output);
    // Stops before columnNodes is indexed with -1.
    if (column < 0)
        return nullptr;
    return itemAt(columnNodes[size_t(column)], input);
}

QSelvaneMatrixLabel* QSelvaneMixerOutput1Page::rowLabel(int input) const
{
    ensureContents();
    return itemAt(rowLabels, input);
}

void QSelvaneMixerOutput1Page::resetView()
{
    ensureContents();
    // Unlike setupUi, this sets player rows by the AES67 and spare tests, not by player
    // availability.
    showAes67Navigation({aes67Button, aes67Label}, false);
    for (const auto& [input, caption] : rowLabels)
        caption->setEnabled(!QSelvane::isAes67Input(input) && !QSelvane::isSpareInput(input));
    for (const auto& nodes : columnNodes)
        for (const auto& [input, node] : nodes)
            node->setEnabled(false);
}

void QSelvaneMixerOutput1Page::deviceStateChanged(TComDevice::DeviceState state)
{
    ensureContents();
    // Only the DeviceInitialized state changes anything here; other states leave the view as it
    // is.
    if (state != TComDevice::DeviceInitialized)
        return;
    const TComDevice* device = TComDevice::instance();
    const bool player = !QSelvane::isPlayerUnavailable();
    // AES67 needs both the docking station and the OptRavenna bit in the options.
    const bool aes67 = device->docked && (device->options & TComDevice::OptRavenna);
    if (aes67) {
        showAes67Navigation({aes67Button, aes67Label}, true);
        for (const auto& [input, caption] : rowLabels)
            caption->setEnabled(!QSelvane::isSpareInput(input));
    }
    // This loop only enables. A node that matches none of the branches keeps its state, so when
    // undocked, InputMic1 to OutputUsbL is enabled while InputMic1 to OutputLine1 stays disabled.
    for (size_t c = 0; c < columnNodes.size(); ++c) {
        for (const auto& [input, node] : columnNodes[c]) {
            if (QSelvane::isPlayerInput(input)) {
                // Undocked, the line outputs stay off whatever the player.
                if (device->docked || isUsbOutput(kOutputs[c]))
                    node->setEnabled(player);
            } else if (device->docked) {
                // When docked, spare inputs stay off, and AES67 inputs are enabled only with the
                // AES67 equipment.
                node->setEnabled(!QSelvane::isSpareInput(input) &&
                                 (aes67 || !QSelvane::isAes67Input(input)));
            } else if (isUsbOutput(kOutputs[c]) && isBuiltInInput(input)) {
                node->setEnabled(true);
            }
        }
    }
    // Runs after the AES67 loop, so player rows end up following player availability.
    for (const auto& [input, caption] : rowLabels)
        if (QSelvane::isPlayerInput(input))
            caption->setEnabled(player);
}

void QSelvaneMixerOutput1Page::matrixControllerStateChanged(TComController* sender)
{
    ensureContents();
    // Nothing is refreshed until the controller reports StateReady.
    if (!sender || sender->state() != TComController::StateReady)
        return;
    // Every row against each of the four outputs, so each node is shown from the model once.
    for (const QSelvane::MatrixRowDef& row : QSelvane::output1Rows())
        for (int output : kOutputs)
            matrixNodeChanged(QSelvane::Inputs(row.input), QSelvane::Outputs(output));
}

void QSelvaneMixerOutput1Page::matrixNodeChanged(QSelvane::Inputs in, QSelvane::Outputs ou)
{
    ensureContents();
    // node is null for an output outside kOutputs; it is passed on to showModelNode as it is.
    showModelNode(node(in, ou), in, ou);
}

void QSelvaneMixerOutput1Page::nodeClicked(bool checked)
{
    // sender() is the node whose clicked signal ran this slot.
    applyNodeClick(sender(), checked);
}

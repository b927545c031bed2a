/*
 * Builds the "AES67" routing page: the output2Rows sources against the eight AES67 outputs, using
 * the same shared grid builder as the LINE/USB page. Every node is checkable, and nodes are
 * enabled at build time unless their input is spare or a player the device lacks. After
 * DeviceInitialized, only the player rows are set again. The construction and signal wiring follow
 * the LINE/USB page: a controller-ready report refreshes every node from the model through
 * updateNode, a node report refreshes that node, and a click goes to applyNodeClick.
 */
#include "QSelvaneMixerOutput2Page.h"

#include "QSelvaneAudioChannels.h"
#include "QSelvaneButton.h"
#include "QSelvaneMatrixLabel.h"
#include "QSelvaneMatrixNode.h"
#include "QSelvaneMatrixScrollArea.h"
#include "QSelvaneMixerOutputGrid.h"
#include "TMatrixSettings.h"

#include <QLabel>

namespace {

// The frame is (8 + 1) * 104 = 936 pixels wide; the area is 956, leaving 20 pixels.
const QRect kMatrixArea(0, 95, 956, 444);
// node() finds a column by output - OutputAes67Ch1, so the eight AES67 outputs must be consecutive
// values.
constexpr int ColumnCount = 8;
constexpr int FirstNavigationX = 514;
constexpr int NavigationPitch = 160;

bool isAes67Output(int output)
{
    return output >= QSelvane::OutputAes67Ch1 && output <= QSelvane::OutputAes67Ch8;
}

// Lines everywhere but down from the last row.
int nodeLines(int row, int rowCount, int)
{
    // Unlike the LINE/USB page there is no column test, so the last column keeps its Right line.
    return row == rowCount - 1
               ? QSelvaneMatrixNode::Left | QSelvaneMatrixNode::Right | QSelvaneMatrixNode::Up
               : QSelvaneMatrixNode::AllDirections;
}

// Enabled unless the input is the spare one or a player the device lacks.
bool isOffered(int input)
{
    // Used for both the row captions and the nodes at build time.
    return !QSelvane::isSpareInput(input) && !QSelvane::isPlayerInputUnavailable(input);
}

} // namespace

QSelvaneMixerOutput2Page::QSelvaneMixerOutput2Page(QWidget* parent) : QSelvaneMixerBasePage(parent)
{
    initContents();

    TMatrixSettings* matrix = TMatrixSettings::instance();
    connect(TComDevice::instance(), &TComDevice::deviceStateChanged, this,
            &QSelvaneMixerOutput2Page::deviceStateChanged);
    connect(matrix, &TComController::controllerStateChanged, this,
            &QSelvaneMixerOutput2Page::matrixControllerStateChanged);
    connect(matrix, &TMatrixSettings::nodeChanged, this,
            &QSelvaneMixerOutput2Page::matrixNodeChanged);
}

void QSelvaneMixerOutput2Page::buildContents()
{
    QSelvaneMixerBasePage::buildContents();
    setupUi();
}

QSelvaneMixerOutput2Page::~QSelvaneMixerOutput2Page() = default;

void QSelvaneMixerOutput2Page::setupUi()
{
    QSelvaneMixerOutputGrid::Def def;
    def.area = kMatrixArea;
    for (int k = 0; k < ColumnCount; ++k) {
        // Column k is output OutputAes67Ch1 + k; its caption is "AES67" over the number k + 1, for
        // example "AES67\n3" for k = 2.
        def.outputs.push_back(QSelvane::OutputAes67Ch1 + k);
        // A channel number, not a text to translate.
        def.captions << QStringLiteral("AES67\n%1").arg(k + 1);
    }
    // Every input may be routed to every AES67 output.
    def.checkable = [](int, int) { return true; };
    def.lines = nodeLines;
    const auto& rows = QSelvane::output2Rows();
    QSelvaneMixerOutputGrid::Widgets grid = QSelvaneMixerOutputGrid::build(
        contentFrame, def, rows.data(), int(rows.size()), pageFont());
    scrollArea = grid.area;
    rowLabels = std::move(grid.rowLabels);
    columnNodes = std::move(grid.nodes);

    for (const auto& [input, caption] : rowLabels)
        caption->setEnabled(isOffered(input));
    for (const auto& nodes : columnNodes)
        for (const auto& [input, node] : nodes) {
            // Unlike the LINE/USB page, nodes are enabled at build time rather than waiting for
            // the device report.
            node->setEnabled(isOffered(input));
            connect(node, &QAbstractButton::clicked, this, &QSelvaneMixerOutput2Page::nodeClicked);
        }

    const Navigation headphones =
        addNavigation(FirstNavigationX, QStringLiteral(":/images/headphone-white.png"),
                      tr("1, 2/B, A"), NavLook::Normal);
    connect(headphones.button, &QAbstractButton::clicked, this,
            &QSelvaneMixerOutput2Page::headphoneClicked);
    const Navigation input =
        addNavigation(FirstNavigationX + NavigationPitch,
                      QStringLiteral(":/images/input-white.png"), tr("STREAMS"), NavLook::Normal);
    connect(input.button, &QAbstractButton::clicked, this,
            &QSelvaneMixerOutput2Page::mixerInputClicked);
    const Navigation output1 =
        addNavigation(FirstNavigationX + 2 * NavigationPitch,
                      QStringLiteral(":/images/output-white.png"), tr("LINE/USB"), NavLook::Normal);
    connect(output1.button, &QAbstractButton::clicked, this,
            &QSelvaneMixerOutput2Page::mixerOutput1Clicked);
    // The current page's button gets no click connection.
    addNavigation(FirstNavigationX + 3 * NavigationPitch,
                  QStringLiteral(":/images/output-blue.png"), tr("AES67"), NavLook::Current);
}

QSelvaneMatrixNode* QSelvaneMixerOutput2Page::node(int input, int output) const
{
    ensureContents();
    // The range test keeps the column index within 0..7. For example, OutputAes67Ch3 maps to
    // column 2.
    if (!isAes67Output(output))
        return nullptr;
    return itemAt(columnNodes[size_t(output - QSelvane::OutputAes67Ch1)], input);
}

QSelvaneMatrixLabel* QSelvaneMixerOutput2Page::rowLabel(int input) const
{
    ensureContents();
    return itemAt(rowLabels, input);
}

void QSelvaneMixerOutput2Page::resetView()
{
    // Only makes sure the contents exist; no enable state is reset.
    ensureContents();
}

void QSelvaneMixerOutput2Page::deviceStateChanged(TComDevice::DeviceState state)
{
    ensureContents();
    if (state != TComDevice::DeviceInitialized)
        return;
    // Only player rows depend on the device's report here; the rest keep their build-time state.
    const bool player = !QSelvane::isPlayerUnavailable();
    for (const auto& [input, caption] : rowLabels)
        if (QSelvane::isPlayerInput(input))
            caption->setEnabled(player);
    for (const auto& nodes : columnNodes)
        for (const auto& [input, node] : nodes)
            if (QSelvane::isPlayerInput(input))
                node->setEnabled(player);
}

void QSelvaneMixerOutput2Page::matrixControllerStateChanged(TComController* sender)
{
    ensureContents();
    if (!sender || sender->state() != TComController::StateReady)
        return;
    // Goes column by column, showing each of the eight outputs for every row of output2Rows.
    for (int output = QSelvane::OutputAes67Ch1; output <= QSelvane::OutputAes67Ch8; ++output)
        for (const QSelvane::MatrixRowDef& row : QSelvane::output2Rows())
            updateNode(row.input, output);
}

void QSelvaneMixerOutput2Page::matrixNodeChanged(QSelvane::Inputs in, QSelvane::Outputs ou)
{
    ensureContents();
    updateNode(in, ou);
}

void QSelvaneMixerOutput2Page::updateNode(int input, int output)
{
    // A null node for an output outside the AES67 range is passed on to showModelNode as it is.
    showModelNode(node(input, output), input, output);
}

void QSelvaneMixerOutput2Page::nodeClicked(bool checked)
{
    // sender() is the node whose clicked signal ran this slot.
    applyNodeClick(sender(), checked);
}

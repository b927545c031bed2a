/*
 * Builds and runs the headphone monitoring page: a matrix of six source columns by the headphone
 * outputs, a balance knob per headphone pair, padlocks for the second and third pair, a Radio
 * switch and the navigation row. Node checks come from two places: when the controller is ready,
 * the selection bits of each pair's balance word set the nodes, and single nodeChanged reports are
 * applied through showModelNode. Knob values go to the model as output balances and padlocks go to
 * the audio settings' input options. Both are loaded back from those models under the updating
 * guard, so loading sends nothing. Pair A's rows, knob and padlock start disabled and are enabled
 * once a docked device is initialized.
 */
#include "QSelvaneMixerMonitoring1Page.h"

#include "QSelvaneAudioPadlock.h"
#include "QSelvaneButton.h"
#include "QSelvaneImages.h"
#include "QSelvaneMatrixArrow.h"
#include "QSelvaneMatrixKnob.h"
#include "QSelvaneMatrixNode.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>

namespace {

// The six sources of a headphone side, in the order of the selection bits
// of a pair's balance word: the left input feeds the even output of a pair,
// the right input the odd one.
struct SourceDef
{
    int left;
    int right;
};
// Column j uses bits LeftSelectionShift + j and RightSelectionShift + j of the pair's balance
// word; the voice columns name one input for both sides.
const SourceDef kSources[QSelvaneMixerMonitoring1Page::SourceColumns] = {
    {QSelvane::InputStream1TxL, QSelvane::InputStream1TxR},
    {QSelvane::InputStream1RxL, QSelvane::InputStream1RxR},
    {QSelvane::InputStream2TxL, QSelvane::InputStream2TxR},
    {QSelvane::InputStream2RxL, QSelvane::InputStream2RxR},
    {QSelvane::InputVoiceTx, QSelvane::InputVoiceTx},
    {QSelvane::InputVoiceRx, QSelvane::InputVoiceRx},
};
// Balance word as read here: bits 0–3 hold the balance, bits 4–9 the left selections, bits 10–15
// the right selections. Example: word 0x0416 gives balance 6, with column 0 selected on the left
// (bit 4) and on the right (bit 10).
constexpr quint16 BalanceMask = 0x000F;
constexpr int LeftSelectionShift = 4;
constexpr int RightSelectionShift = 10;

// The balance locks in the audio settings' input options: a set bit unlocks.
constexpr quint32 LockBitPair2 = 0x20; // outputs 8/9
constexpr quint32 LockBitPair3 = 0x10; // outputs 10/11

// Captions above the matrix (on the content frame).
struct CaptionDef
{
    QRect geometry;
    const char* text;
    int pixels;
};
const CaptionDef kCaptions[] = {
    {QRect(250, 15, 208, 30), QT_TRANSLATE_NOOP("QSelvaneMixerMonitoring1Page", "Stream 1"), 34},
    {QRect(458, 15, 208, 30), QT_TRANSLATE_NOOP("QSelvaneMixerMonitoring1Page", "Stream 2"), 34},
    {QRect(666, 15, 208, 30), QT_TRANSLATE_NOOP("QSelvaneMixerMonitoring1Page", "Voice"), 34},
    {QRect(868, 15, 340, 30), QT_TRANSLATE_NOOP("QSelvaneMixerMonitoring1Page", "Balance"), 34},
    {QRect(868, 65, 150, 25), QT_TRANSLATE_NOOP("QSelvaneMixerMonitoring1Page", "Virtual"), 26},
};
// The Tx/Rx column captions line up with the node columns: both start at x 250 with a pitch of
// 104.
constexpr int FirstColumnX = 250;
constexpr int ColumnCaptionY = 65;
const QSize kColumnCaption(104, 25);
const QRect kLockPicture(1074, 65, 75, 75);
const char* const LockPicture = ":/images/potentiometer.png";

// The matrix frame and what it holds, in the frame's coordinates.
const QRect kMatrixFrame(0, 100, 1160, 444);
constexpr int CellWidth = 104;
constexpr int CellHeight = 74;
constexpr int ArrowX = 224;
constexpr int ArrowDy = 26;
const QSize kArrow(26, 20);
constexpr int SideX = 190;
constexpr int SideDy = 23;
const QSize kSide(26, 26);
const char* const kPairNames[] = {QT_TRANSLATE_NOOP("QSelvaneMixerMonitoring1Page", "1"),
                                  QT_TRANSLATE_NOOP("QSelvaneMixerMonitoring1Page", "2 / B"),
                                  QT_TRANSLATE_NOOP("QSelvaneMixerMonitoring1Page", "A")};
const QPoint kFirstPairButton(20, 28);
constexpr int PairButtonPitch = 147;
const QSize kPairButton(160, 90);
const QPoint kFirstKnob(900, 20);
constexpr int PairPitch = 148;
const QSize kKnob(100, 100);
constexpr int KnobEndsDy = 70;
const QSize kKnobEnd(30, 25);
constexpr int RxEndX = 868;
constexpr int TxEndX = 1000;
// Padlocks sit at y 48 + k × 148, beside the knob of pair k.
const QPoint kFirstPadlock(1094, 48);
const QSize kPadlock(60, 60);
// Balance runs 0..12 with 6 as the middle; 12 fits in the four bits of BalanceMask.
constexpr int MaximumBalance = 12;
constexpr int MiddleBalance = 6;

const QRect kRadioSwitch(58, 608, 72, 50);
const QRect kRadioCaption(34, 578, 120, 25);
constexpr int FirstNavigationX = 514;
constexpr int NavigationPitch = 160;

// Row r of the matrix is output FirstPairOutput + r; isHeadphoneOutput accepts the outputs from
// pair 1 left through pair A right.
constexpr int FirstPairOutput = QSelvane::OutputHeadphone1L;
constexpr int LastPairOutput = QSelvane::OutputHeadphone3R;

bool isHeadphoneOutput(int output)
{
    return output >= FirstPairOutput && output <= LastPairOutput;
}

// No line to the right of the last column, none down from the last row.
int nodeLines(int row, int column)
{
    // Example: the last column in the last row keeps only Left|Up.
    int lines = QSelvaneMatrixNode::Left | QSelvaneMatrixNode::Right | QSelvaneMatrixNode::Up |
                QSelvaneMatrixNode::Down;
    if (column == QSelvaneMixerMonitoring1Page::SourceColumns - 1)
        lines &= ~QSelvaneMatrixNode::Right;
    if (row == QSelvaneMixerMonitoring1Page::OutputRows - 1)
        lines &= ~QSelvaneMatrixNode::Down;
    return lines;
}

quint32 lockBit(int output)
{
    // Any output other than pair A's left output maps to pair 2/B's bit; padlocks exist only for
    // the even outputs of those two pairs.
    return output == QSelvane::OutputHeadphone3L ? LockBitPair3 : LockBitPair2;
}

} // namespace

QSelvaneMixerMonitoring1Page::QSelvaneMixerMonitoring1Page(QWidget* parent)
    : QSelvaneMixerBasePage(parent)
{
    initContents();

    TAudioSettings* audio = TAudioSettings::instance();
    TMatrixSettings* matrix = TMatrixSettings::instance();
    connect(TComDevice::instance(), &TComDevice::deviceStateChanged, this,
            &QSelvaneMixerMonitoring1Page::deviceStateChanged);
    connect(audio, &TComController::controllerStateChanged, this,
            &QSelvaneMixerMonitoring1Page::audioControllerStateChanged);
    connect(audio, &TAudioSettings::controllerParamChanged, this,
            &QSelvaneMixerMonitoring1Page::audioControllerParamChanged);
    connect(matrix, &TComController::controllerStateChanged, this,
            &QSelvaneMixerMonitoring1Page::matrixControllerStateChanged);
    connect(matrix, &TMatrixSettings::matrixOptionsChanged, this,
            &QSelvaneMixerMonitoring1Page::matrixOptionsChanged);
    connect(matrix, &TMatrixSettings::nodeChanged, this,
            &QSelvaneMixerMonitoring1Page::matrixNodeChanged);
    connect(matrix, &TMatrixSettings::outputBalanceChanged, this,
            &QSelvaneMixerMonitoring1Page::matrixBalanceChanged);
}

void QSelvaneMixerMonitoring1Page::buildContents()
{
    QSelvaneMixerBasePage::buildContents();
    setupUi();
}

QSelvaneMixerMonitoring1Page::~QSelvaneMixerMonitoring1Page() = default;

void QSelvaneMixerMonitoring1Page::setupUi()
{
    buildCaptions();
    // The matrix, knobs and padlocks share one frame at y 100, so their coordinates are relative
    // to that frame.
    auto* frame = new QFrame(contentFrame);
    frame->setGeometry(kMatrixFrame);
    buildMatrix(frame);
    buildBalance(frame);

    // Starts with the switch_on icon; matrixOptionsChanged replaces it with the model's mode.
    radioButton = addButton(kRadioSwitch, QStringLiteral(":/images/switch_on.png"), Qt::white);
    radioButton->setObjectName(QStringLiteral("radioSwitch"));
    connect(radioButton, &QAbstractButton::clicked, this,
            &QSelvaneMixerMonitoring1Page::mixerRadioClicked);
    addLabel(kRadioCaption, tr("Radio"));

    addNavigation(FirstNavigationX, QStringLiteral(":/images/headphone-blue.png"), tr("1, 2/B, A"),
                  NavLook::Current);
    const Navigation input =
        addNavigation(FirstNavigationX + NavigationPitch,
                      QStringLiteral(":/images/input-white.png"), tr("STREAMS"), NavLook::Normal);
    connect(input.button, &QAbstractButton::clicked, this,
            &QSelvaneMixerMonitoring1Page::mixerInputClicked);
    const Navigation output1 =
        addNavigation(FirstNavigationX + 2 * NavigationPitch,
                      QStringLiteral(":/images/output-white.png"), tr("LINE/USB"), NavLook::Normal);
    connect(output1.button, &QAbstractButton::clicked, this,
            &QSelvaneMixerMonitoring1Page::mixerOutput1Clicked);
    const Navigation output2 =
        addNavigation(FirstNavigationX + 3 * NavigationPitch,
                      QStringLiteral(":/images/output-gray.png"), tr("AES67"), NavLook::Disabled);
    connect(output2.button, &QAbstractButton::clicked, this,
            &QSelvaneMixerMonitoring1Page::mixerOutput2Clicked);
    aes67Button = output2.button;
    aes67Label = output2.caption;
}

void QSelvaneMixerMonitoring1Page::buildCaptions()
{
    for (const CaptionDef& def : kCaptions)
        addLabel(def.geometry, tr(def.text), def.pixels);
    for (int j = 0; j < SourceColumns; ++j)
        addLabel(QRect(QPoint(FirstColumnX + j * CellWidth, ColumnCaptionY), kColumnCaption),
                 j % 2 == 0 ? tr("Tx") : tr("Rx"));
    auto* picture = new QLabel(contentFrame);
    picture->setGeometry(kLockPicture);
    // The picture is scaled to fit 75×75 with its aspect ratio kept.
    picture->setPixmap(
        QSelvaneImages::pixmap(QString::fromLatin1(LockPicture))
            .scaled(kLockPicture.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void QSelvaneMixerMonitoring1Page::buildMatrix(QWidget* frame)
{
    for (int r = 0; r < OutputRows; ++r) {
        const int output = FirstPairOutput + r;
        const int y = r * CellHeight;
        for (int c = 0; c < SourceColumns; ++c) {
            // Every cell on this page is built with true as the node's first argument.
            auto* node = new QSelvaneMatrixNode(true, frame);
            node->setGeometry(FirstColumnX + c * CellWidth, y, CellWidth, CellHeight);
            node->setState(nodeLines(r, c));
            node->index = c;
            // Even rows are a pair's left output and take the source's left input; odd rows take
            // its right input.
            node->input = r % 2 == 0 ? kSources[c].left : kSources[c].right;
            node->output = output;
            // The pair "A" needs the docking station.
            node->setEnabled(output < QSelvane::OutputHeadphone3L);
            connect(node, &QAbstractButton::clicked, this,
                    &QSelvaneMixerMonitoring1Page::nodeClicked);
            // Keyed by input within each row; the voice columns give both rows of a pair the same
            // input.
            rowNodes[size_t(r)][node->input] = node;
        }
        auto* arrow = new QSelvaneMatrixArrow(0, frame);
        arrow->setGeometry(QRect(QPoint(ArrowX, y + ArrowDy), kArrow));
        addLabel(QRect(QPoint(SideX, y + SideDy), kSide), r % 2 == 0 ? tr("L") : tr("R"), 26,
                 Qt::AlignRight | Qt::AlignVCenter, QColor(), frame);
    }
    // The three pair buttons carry only a caption and an icon; no slot is connected to them.
    for (int i = 0; i < 3; ++i) {
        QSelvaneButton* pair =
            addButton(QRect(kFirstPairButton + QPoint(0, i * PairButtonPitch), kPairButton),
                      QStringLiteral(":/images/headphone-white.png"), Qt::white, frame);
        pair->setText(tr(kPairNames[i]));
    }
}

void QSelvaneMixerMonitoring1Page::buildBalance(QWidget* frame)
{
    // setValue on each new knob emits valueChanged, and the guard makes knobValueChanged return
    // instead of sending the middle value.
    Updating guard(updating);
    for (int k = 0; k < 3; ++k) {
        const int output = FirstPairOutput + 2 * k;
        const int y = kFirstKnob.y() + k * PairPitch;
        auto* knob = new QSelvaneMatrixKnob(frame);
        knob->setGeometry(QRect(QPoint(kFirstKnob.x(), y), kKnob));
        // Each knob is stored and addressed by its pair's even output, the output whose balance
        // word it shows.
        knob->output = output;
        knob->setMaximum(MaximumBalance);
        knob->setValue(MiddleBalance);
        // Pair A's knob starts disabled, like its nodes.
        knob->setEnabled(output != QSelvane::OutputHeadphone3L);
        connect(knob, &QSelvaneMatrixKnob::valueChanged, this,
                &QSelvaneMixerMonitoring1Page::knobValueChanged);
        balanceKnobs[output] = knob;

        addLabel(QRect(QPoint(RxEndX, y + KnobEndsDy), kKnobEnd), tr("Rx"), 26,
                 Qt::AlignRight | Qt::AlignBottom, QColor(), frame);
        addLabel(QRect(QPoint(TxEndX, y + KnobEndsDy), kKnobEnd), tr("Tx"), 26,
                 Qt::AlignLeft | Qt::AlignBottom, QColor(), frame);
        // Pair 1 has no padlock, so its knob is never locked.
        if (k == 0)
            continue;
        auto* lock = new QSelvaneAudioPadlock(frame);
        lock->setGeometry(
            QRect(QPoint(kFirstPadlock.x(), kFirstPadlock.y() + k * PairPitch), kPadlock));
        // index and output both hold the pair's even output; applyLock and lockBit read index.
        lock->index = output;
        lock->output = output;
        lock->setEnabled(output != QSelvane::OutputHeadphone3L);
        connect(lock, &QAbstractButton::clicked, this,
                &QSelvaneMixerMonitoring1Page::padlockClicked);
        padlocks[output] = lock;
    }
}

QSelvaneMatrixNode* QSelvaneMixerMonitoring1Page::node(int input, int output) const
{
    ensureContents();
    if (!isHeadphoneOutput(output))
        return nullptr;
    // The row index is the offset from the first headphone output; non-headphone outputs were
    // refused above.
    return itemAt(rowNodes[size_t(output - FirstPairOutput)], input);
}

QSelvaneMatrixKnob* QSelvaneMixerMonitoring1Page::balanceKnob(int output) const
{
    ensureContents();
    return itemAt(balanceKnobs, output);
}

QSelvaneAudioPadlock* QSelvaneMixerMonitoring1Page::padlock(int output) const
{
    ensureContents();
    return itemAt(padlocks, output);
}

void QSelvaneMixerMonitoring1Page::applyLock(QSelvaneAudioPadlock* lock)
{
    // A locked padlock keeps its pair's balance; so does a pair the device
    // does not have (its padlock is disabled).
    if (QSelvaneMatrixKnob* knob = balanceKnob(lock->index))
        knob->setEnabled(!lock->isChecked() && lock->isEnabledTo(this));
}

void QSelvaneMixerMonitoring1Page::loadPadlocks()
{
    const quint32 options = TAudioSettings::instance()->inputOptions();
    for (const auto& [output, lock] : padlocks) {
        // Checked means locked, which is a clear bit. Example: options 0x20 uncheck pair 2/B and
        // check pair A.
        lock->setChecked((options & lockBit(output)) == 0);
        // Each padlock then sets its own knob's enabled state.
        applyLock(lock);
    }
}

void QSelvaneMixerMonitoring1Page::loadBalance(int output)
{
    QSelvaneMatrixKnob* knob = balanceKnob(output);
    if (!knob)
        return;
    Updating guard(updating);
    // Only the balance bits are shown here; the selection bits above them are left to the nodes.
    knob->setValue(TMatrixSettings::instance()->outputBalance(QSelvane::Outputs(output)) &
                   BalanceMask);
}

void QSelvaneMixerMonitoring1Page::resetView()
{
    ensureContents();
    showAes67Navigation({aes67Button, aes67Label}, false);
    // Pair A's two rows and its padlock go back to disabled, and applyLock below then disables its
    // knob because the padlock is no longer enabled.
    for (int output : {QSelvane::OutputHeadphone3L, QSelvane::OutputHeadphone3R})
        for (const auto& [input, shown] : rowNodes[size_t(output - FirstPairOutput)])
            shown->setEnabled(false);
    if (QSelvaneAudioPadlock* pairA = padlock(QSelvane::OutputHeadphone3L))
        pairA->setEnabled(false);
    // Every padlock shows locked until the audio settings load, so every knob that has a padlock
    // is disabled.
    for (const auto& [output, lock] : padlocks) {
        lock->setChecked(true);
        applyLock(lock);
    }
}

void QSelvaneMixerMonitoring1Page::deviceStateChanged(TComDevice::DeviceState state)
{
    ensureContents();
    const TComDevice* device = TComDevice::instance();
    // Only an initialized, docked device enables pair A, and with the Ravenna option also the
    // AES67 navigation.
    if (state != TComDevice::DeviceInitialized || !device->docked)
        return;
    if (device->options & TComDevice::OptRavenna)
        showAes67Navigation({aes67Button, aes67Label}, true);
    for (int output : {QSelvane::OutputHeadphone3L, QSelvane::OutputHeadphone3R})
        for (const auto& [input, shown] : rowNodes[size_t(output - FirstPairOutput)])
            shown->setEnabled(true);
    if (QSelvaneAudioPadlock* pairA = padlock(QSelvane::OutputHeadphone3L)) {
        pairA->setEnabled(true);
        // Now that the padlock is enabled, the knob follows the padlock's lock state.
        applyLock(pairA);
    }
}

void QSelvaneMixerMonitoring1Page::audioControllerStateChanged(TComController* sender)
{
    ensureContents();
    // Padlocks load from the input options once the audio controller is ready, and again on each
    // input options change.
    if (sender && sender->state() == TComController::StateReady)
        loadPadlocks();
}

void QSelvaneMixerMonitoring1Page::audioControllerParamChanged(TComController*,
                                                               TAudioSettings::CtlrParam parameter)
{
    ensureContents();
    if (parameter == TAudioSettings::ParamInputOptions)
        loadPadlocks();
}

void QSelvaneMixerMonitoring1Page::matrixControllerStateChanged(TComController* sender)
{
    ensureContents();
    if (!sender || sender->state() != TComController::StateReady)
        return;
    // Guarded so that checking nodes and setting knobs sends nothing back to the models.
    Updating guard(updating);
    const TMatrixSettings* matrix = TMatrixSettings::instance();
    // even steps through each pair's left output. Example: balance word 0x0416 on pair 1 sets its
    // knob to 6 and checks column 0 on both of its rows.
    for (int even = FirstPairOutput; even < LastPairOutput; even += 2) {
        loadBalance(even);
        const quint16 word = matrix->outputBalance(QSelvane::Outputs(even));
        for (int j = 0; j < SourceColumns; ++j) {
            if (QSelvaneMatrixNode* left = node(kSources[j].left, even))
                left->setChecked((word >> (LeftSelectionShift + j)) & 1);
            if (QSelvaneMatrixNode* right = node(kSources[j].right, even + 1))
                right->setChecked((word >> (RightSelectionShift + j)) & 1);
        }
    }
}

void QSelvaneMixerMonitoring1Page::matrixOptionsChanged(const TMatrixSettings::MatrixOpts& old)
{
    ensureContents();
    const TMatrixSettings::MatrixOpts now = TMatrixSettings::instance()->matrixOpts();
    showRadioMode(radioButton, now & TMatrixSettings::OptHeadphoneMixer);
    // True only when the headphone-mixer bit changed from clear to set; a change the other way
    // only updates the switch icon.
    const bool switchedOn = ((old ^ now) & TMatrixSettings::OptHeadphoneMixer) &&
                            (now & TMatrixSettings::OptHeadphoneMixer);
    // Only the mixer pages follow the mode; elsewhere the operator stays.
    if (switchedOn && mixerPageCurrent())
        emit pageActivated(QSelvane::PageHeadphone1);
}

void QSelvaneMixerMonitoring1Page::matrixNodeChanged(QSelvane::Inputs in, QSelvane::Outputs ou)
{
    ensureContents();
    // Reports for inputs outside the InputVoiceRx..InputVoiceTx range of the enum are dropped
    // before lookup.
    if (in < QSelvane::InputVoiceRx || in > QSelvane::InputVoiceTx)
        return;
    showModelNode(node(in, ou), in, ou);
}

void QSelvaneMixerMonitoring1Page::matrixBalanceChanged(QSelvane::Outputs ou)
{
    ensureContents();
    // Clearing the low bit turns either output of a pair into the even output its knob is stored
    // under, and loadBalance then re-reads that output's word.
    if (isHeadphoneOutput(ou))
        loadBalance(ou & ~1);
}

void QSelvaneMixerMonitoring1Page::nodeClicked(bool checked)
{
    // The model is asked to set the clicked node, and the model's report is what updates the node.
    applyNodeClick(sender(), checked);
}

void QSelvaneMixerMonitoring1Page::padlockClicked(bool checked)
{
    auto* lock = qobject_cast<QSelvaneAudioPadlock*>(sender());
    if (updating || !lock)
        return;
    // The knob follows the padlock at once, before the device answers.
    applyLock(lock);
    TAudioSettings* audio = TAudioSettings::instance();
    const quint32 options = audio->inputOptions();
    const quint32 bit = lockBit(lock->index);
    // A set bit unlocks: send only when the padlock left the state the word
    // describes.
    if (checked != ((options & bit) != 0))
        return;
    const quint32 word = checked ? options & ~bit : options | bit;
    // A refused lock is not shown as applied.
    if (!audio->setInputOptions(word, true))
        loadPadlocks();
}

void QSelvaneMixerMonitoring1Page::knobValueChanged(int value)
{
    auto* knob = qobject_cast<QSelvaneMatrixKnob*>(sender());
    if (updating || !knob)
        return;
    // Sends the knob's 0..12 value as the balance of its pair's even output.
    TMatrixSettings::instance()->setOutputBalance(QSelvane::Outputs(knob->output), unsigned(value),
                                                  true);
}

void QSelvaneMixerMonitoring1Page::mixerRadioClicked()
{
    // The headphone pages act in full-mix mode only: a refused switch stays
    // in the selection mode.
    if (requestRadioMode(radioButton, true))
        emit pageActivated(QSelvane::PageHeadphone1);
}

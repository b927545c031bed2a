/*
 * Shows the mixer for one headphone pair, chosen by the first output passed to the constructor.
 * Each monitor strip gets a knob whose gain goes to both outputs of the pair and whose panning
 * decides which of the two outputs the strip is routed to. Changes in the matrix come back through
 * updateKnob. The `updating` flag, set by the Updating guard, keeps knob signals from writing back
 * to the matrix while the page itself sets knob values. Navigation buttons lead to the other
 * headphone pages, the stream and output pages, and the AES67 page, which is shown only when the
 * device reports the Ravenna option.
 */
#include "QSelvaneMixerMonitoring2Page.h"

#include "QSelvaneAudioChannels.h"
#include "QSelvaneAudioKnob.h"
#include "QSelvaneBars.h"
#include "QSelvaneButton.h"
#include "QSelvaneColours.h"
#include "QSelvaneKnob.h"
#include "QSelvaneSwitch.h"

#include <QLabel>

#include <cmath>

namespace {

// The buttons of the two other headphones, on the right, each with a switch
// under it.
const QRect kOtherButtonA(1154, 58, 120, 90);
// Each switch sits just under its button: 58 + 90 = 148 and 228 + 90 = 318.
const QRect kSwitch1(1178, 148, 72, 50);
const QRect kOtherButtonB(1154, 228, 120, 90);
const QRect kSwitch2(1178, 318, 72, 50);
const QRect kRadioSwitch(58, 608, 72, 50);
const QRect kRadioCaption(34, 578, 120, 25);
// The navigation buttons are spaced 160 apart from x = 194. The three headphones sit at 194, 354
// and 514, and STREAMS, LINE/USB and AES67 sit at 674, 834 and 994.
constexpr int FirstNavigationX = 194;
constexpr int NavigationPitch = 160;

// Indexed by pair 0..2. The names are only marked for translation here, and tr() translates them
// where they are used.
const char* const kPairNames[] = {QT_TRANSLATE_NOOP("QSelvaneMixerMonitoring2Page", "1"),
                                  QT_TRANSLATE_NOOP("QSelvaneMixerMonitoring2Page", "2 / B"),
                                  QT_TRANSLATE_NOOP("QSelvaneMixerMonitoring2Page", "A")};
const char* const HeadphoneIcon = ":/images/headphone-white.png";
const char* const CurrentHeadphoneIcon = ":/images/headphone-blue.png";

// The pairs the two buttons on the right stand for, per page: the other
// two, in order.
int otherPair(int pair, int which)
{
    // Row = this page's pair, column = which button. For example, pair 1 ("2 / B") gets button A
    // for pair 0 ("1") and button B for pair 2 ("A").
    static const int others[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    return others[pair][which];
}

// The knob shows whole dB; keep far-off values inside int.
int shownGain(float dB)
{
    // trunc rounds toward zero, so -12.7 dB shows -12 and 12.7 shows 12. A far-off value such as
    // 5000 is first clamped to 1000.
    return int(std::trunc(qBound(-1000.0f, dB, 1000.0f)));
}

} // namespace

// The value is clamped to the headphone outputs, and its lowest bit is cleared, so an odd value
// drops to the even output below it (9 becomes 8). firstOutput and firstOutput + 1 are the pair's
// two sides.
QSelvaneMixerMonitoring2Page::QSelvaneMixerMonitoring2Page(int first, QWidget* parent)
    : QSelvaneMixerBasePage(parent),
      firstOutput(
          qBound(int(QSelvane::OutputHeadphone1L), first, int(QSelvane::OutputHeadphone3L)) & ~1)
{
    // The signals are connected only after initContents. The slots that touch widgets call
    // ensureContents first.
    initContents();

    TMatrixSettings* matrix = TMatrixSettings::instance();
    connect(TComDevice::instance(), &TComDevice::deviceStateChanged, this,
            &QSelvaneMixerMonitoring2Page::deviceStateChanged);
    connect(matrix, &TComController::controllerStateChanged, this,
            &QSelvaneMixerMonitoring2Page::matrixControllerStateChanged);
    connect(matrix, &TMatrixSettings::matrixOptionsChanged, this,
            &QSelvaneMixerMonitoring2Page::matrixOptionsChanged);
    connect(matrix, &TMatrixSettings::nodeChanged, this,
            &QSelvaneMixerMonitoring2Page::matrixNodeChanged);
}

void QSelvaneMixerMonitoring2Page::buildContents()
{
    // Runs first, because setupUi places widgets on contentFrame through the base page's add
    // helpers.
    QSelvaneMixerBasePage::buildContents();
    setupUi();
}

QSelvaneMixerMonitoring2Page::~QSelvaneMixerMonitoring2Page() = default;

void QSelvaneMixerMonitoring2Page::setupUi()
{
    buildKnobs();
    buildHeadphones();
    buildNavigation();

    radioButton = addButton(kRadioSwitch, QStringLiteral(":/images/switch_off.png"), Qt::white);
    radioButton->setObjectName(QStringLiteral("radioSwitch"));
    connect(radioButton, &QAbstractButton::clicked, this,
            &QSelvaneMixerMonitoring2Page::mixerRadioClicked);
    addLabel(kRadioCaption, tr("Radio"));
}

void QSelvaneMixerMonitoring2Page::buildKnobs()
{
    // While the guard holds `updating`, the knob signals raised by setValue below are ignored by
    // knobGainChanged.
    Updating guard(updating);
    const auto& strips = QSelvane::monitorStrips();
    for (int row = 0; row < QSelvane::MonitorStripCount; ++row) {
        const QSelvane::MonitorStripDef& strip = strips[size_t(row)];
        auto* knob = new QSelvaneAudioKnob(true, contentFrame);
        knob->move(strip.x, strip.y);
        knob->id = row;
        knob->tag1 = strip.input;
        knob->tag3 = strip.level;
        knob->setStereo(strip.stereo);
        knob->setText(strip.label);
        knob->setMinimum(MinimumGain, tr("Off"));
        knob->setMaximum(MaximumGain, QString());
        // Not shown (the minimum shows "Off"): tells the display which gain
        // the lowest position stands for.
        knob->addValue(MinimumGain, QString::number(int(OffGain)));
        knob->setValue(MinimumGain);
        knob->setState(buildState(knob));
        connect(knob, &QSelvaneAudioKnob::knobGainChanged, this,
                &QSelvaneMixerMonitoring2Page::knobGainChanged);
        connect(knob, &QSelvaneAudioKnob::knobPanningChanged, this,
                &QSelvaneMixerMonitoring2Page::knobPanningChanged);
        // A stereo strip is found by its left input in `knobs` and by its right input (input + 1)
        // in `rightKnobs`. This lets updateKnob map a node change on either input to the same
        // knob.
        knobs[strip.input] = knob;
        if (strip.stereo)
            rightKnobs[strip.input + 1] = knob;
        levelKnobs[strip.level] = knob;
        // Every knob gets a display entry, so the displays.at() calls made later always find one.
        displays.emplace(knob, QSelvaneKnobDisplay(knob->knob));
    }
    // With no level array, every strip gets NoLevel, forced, so all bars start empty.
    setAudioLevels(nullptr, 0, true);
}

void QSelvaneMixerMonitoring2Page::buildHeadphones()
{
    // The pair index is 0, 1 or 2, counted from the first headphone output.
    const int pair = (firstOutput - QSelvane::OutputHeadphone1L) / 2;
    QSelvaneButton* buttonA =
        addButton(kOtherButtonA, QString::fromLatin1(HeadphoneIcon), Qt::white);
    buttonA->setText(tr(kPairNames[otherPair(pair, 0)]));
    QSelvaneButton* buttonB =
        addButton(kOtherButtonB, QString::fromLatin1(HeadphoneIcon), Qt::white);
    buttonB->setText(tr(kPairNames[otherPair(pair, 1)]));

    switch1 = new QSelvaneSwitch(contentFrame);
    switch1->setGeometry(kSwitch1);
    switch2 = new QSelvaneSwitch(contentFrame);
    switch2->setGeometry(kSwitch2);
    // Both switches start disabled. When enabled, they act as a pair through switchClicked.
    for (QSelvaneSwitch* each : {switch1, switch2}) {
        each->setCheckable(true);
        each->setEnabled(false);
    }
    connect(switch1, &QAbstractButton::clicked, this,
            &QSelvaneMixerMonitoring2Page::switch1Clicked);
    connect(switch2, &QAbstractButton::clicked, this,
            &QSelvaneMixerMonitoring2Page::switch2Clicked);
}

void QSelvaneMixerMonitoring2Page::buildNavigation()
{
    const int pair = (firstOutput - QSelvane::OutputHeadphone1L) / 2;
    // Indexed by pair, matching kPairNames and the loop below.
    void (QSelvaneMixerMonitoring2Page::*const headphoneSlots[])() = {
        &QSelvaneMixerMonitoring2Page::headphone1Clicked,
        &QSelvaneMixerMonitoring2Page::headphone2Clicked,
        &QSelvaneMixerMonitoring2Page::headphone3Clicked};
    for (int i = 0; i < 3; ++i) {
        const bool current = i == pair;
        const Navigation headphone =
            addNavigation(FirstNavigationX + i * NavigationPitch,
                          QString::fromLatin1(current ? CurrentHeadphoneIcon : HeadphoneIcon),
                          QString(), NavLook::Normal);
        headphone.button->setText(tr(kPairNames[i]));
        QSelvaneColours::setTextColour(headphone.button,
                                       current ? currentColour() : QColor(Qt::white));
        // The button of the page's own pair is drawn in the current colour and left unconnected,
        // so clicking it does nothing.
        if (!current)
            connect(headphone.button, &QAbstractButton::clicked, this, headphoneSlots[i]);
    }
    const Navigation input =
        addNavigation(FirstNavigationX + 3 * NavigationPitch,
                      QStringLiteral(":/images/input-white.png"), tr("STREAMS"), NavLook::Normal);
    connect(input.button, &QAbstractButton::clicked, this,
            &QSelvaneMixerMonitoring2Page::mixerInputClicked);
    const Navigation output1 =
        addNavigation(FirstNavigationX + 4 * NavigationPitch,
                      QStringLiteral(":/images/output-white.png"), tr("LINE/USB"), NavLook::Normal);
    connect(output1.button, &QAbstractButton::clicked, this,
            &QSelvaneMixerMonitoring2Page::mixerOutput1Clicked);
    // The AES67 button starts gray and disabled. Its button and caption are kept so that
    // showAes67Navigation can reveal or hide them.
    const Navigation output2 =
        addNavigation(FirstNavigationX + 5 * NavigationPitch,
                      QStringLiteral(":/images/output-gray.png"), tr("AES67"), NavLook::Disabled);
    connect(output2.button, &QAbstractButton::clicked, this,
            &QSelvaneMixerMonitoring2Page::mixerOutput2Clicked);
    aes67Button = output2.button;
    aes67Label = output2.caption;
}

QSelvaneAudioKnob* QSelvaneMixerMonitoring2Page::knob(int input) const
{
    ensureContents();
    return itemAt(knobs, input);
}

// State 2 marks a strip whose input is optional, spare or an unavailable player. switchClicked
// leaves state 2 untouched.
int QSelvaneMixerMonitoring2Page::buildState(const QSelvaneAudioKnob* knob)
{
    const int input = knob->tag1;
    return QSelvane::isOptionalInput(input) || QSelvane::isSpareInput(input) ||
                   QSelvane::isPlayerInputUnavailable(input)
               ? 2
               : 0;
}

void QSelvaneMixerMonitoring2Page::setAudioLevels(const int* levels, int count, bool force)
{
    ensureContents();
    // Returns NoLevel for a missing array or an index outside 0..count-1. For example, with count
    // 4, a stereo knob at level 3 gets NoLevel for its right side, index 4.
    const auto level = [levels, count](int index) {
        return levels && index >= 0 && index < count ? levels[index] : NoLevel;
    };
    for (const auto& [index, shown] : levelKnobs)
        shown->setLevels(level(index), shown->bars->stereo() ? level(index + 1) : NoLevel, force);
}

// Hides AES67 again and brings every strip back to the state buildState gives, undoing what
// deviceStateChanged set.
void QSelvaneMixerMonitoring2Page::resetView()
{
    ensureContents();
    showAes67Navigation({aes67Button, aes67Label}, false);
    for (const auto& [input, shown] : knobs)
        shown->setState(buildState(shown));
}

void QSelvaneMixerMonitoring2Page::deviceStateChanged(TComDevice::DeviceState state)
{
    ensureContents();
    if (state != TComDevice::DeviceInitialized)
        return;
    const TComDevice* device = TComDevice::instance();
    // When docked, every strip is first reset to 0 or 2 from the AES67 option alone. Without
    // Ravenna, AES67 and spare inputs become 2. The navigation is only ever shown here; hiding it
    // is left to resetView.
    if (device->docked) {
        const bool aes67 = (device->options & TComDevice::OptRavenna) != 0;
        if (aes67)
            showAes67Navigation({aes67Button, aes67Label}, true);
        for (const auto& [input, shown] : knobs) {
            const bool missing =
                !aes67 && (QSelvane::isAes67Input(input) || QSelvane::isSpareInput(input));
            shown->setState(missing ? 2 : 0);
        }
    }
    // Player strips are re-evaluated whether or not the device is docked, overriding the states
    // set above.
    for (const auto& [input, shown] : knobs)
        if (QSelvane::isPlayerInput(input))
            shown->setState(QSelvane::isPlayerInputUnavailable(input) ? 2 : 0);
}

void QSelvaneMixerMonitoring2Page::updateKnob(int input)
{
    Updating guard(updating);
    QSelvaneAudioKnob* shown = nullptr;
    int left = input;
    // The changed input may be a strip's left input or the right input of a stereo strip. In the
    // second case, `left` steps back to the strip's own input.
    if (const auto found = knobs.find(input); found != knobs.end()) {
        shown = found->second;
    } else if (const auto right = rightKnobs.find(input); right != rightKnobs.end()) {
        shown = right->second;
        left = input - 1;
    }
    if (!shown)
        return;
    const TMatrixSettings* matrix = TMatrixSettings::instance();
    const auto first = QSelvane::Outputs(firstOutput);
    const auto second = QSelvane::Outputs(firstOutput + 1);
    const TMatrixSettings::Node& main = matrix->node(QSelvane::Inputs(left), first);
    // A stereo strip routes its right input to the right side.
    const int rightInput = shown->bars->stereo() ? left + 1 : left;
    // Panning is read the way knobPanningChanged writes it. The left bit comes from the left input
    // on the first output, and the right bit from the right input (or the same input, for mono) on
    // the second. The gain shown is that of the left input's node on the first output.
    int pan = main.on ? QSelvane::PanLeft : QSelvane::PanNone;
    if (matrix->node(QSelvane::Inputs(rightInput), second).on)
        pan |= QSelvane::PanRight;
    displays.at(shown).show(shownGain(main.gain));
    shown->setPanning(QSelvane::PanCtrl(pan));
}

void QSelvaneMixerMonitoring2Page::knobGainChanged(int value)
{
    auto* turned = qobject_cast<QSelvaneAudioKnob*>(sender());
    // Values set by the page itself arrive while `updating` is set and are dropped. So are signals
    // that do not come from a knob.
    if (updating || !turned)
        return;
    Updating guard(updating);
    displays.at(turned).restore();
    // The lowest knob position means off and is stored as OffGain, not as its own number.
    const float dB = value == turned->knob->minimum() ? OffGain : float(value);
    const auto in = QSelvane::Inputs(turned->tag1);
    const auto first = QSelvane::Outputs(firstOutput);
    const auto second = QSelvane::Outputs(firstOutput + 1);
    TMatrixSettings* matrix = TMatrixSettings::instance();
    // Every node of the strip takes the gain, routed or not: routing is the
    // pan's business. One batch, so one word reaches the device.
    const TMatrixSettings::HeadphoneMix snapshot = matrix->beginHeadphoneMix(first);
    matrix->setNodeGain(in, first, dB);
    matrix->setNodeGain(in, second, dB);
    if (turned->bars->stereo()) {
        matrix->setNodeGain(QSelvane::Inputs(in + 1), first, dB);
        matrix->setNodeGain(QSelvane::Inputs(in + 1), second, dB);
    }
    matrix->commitHeadphoneMix(first, snapshot);
}

void QSelvaneMixerMonitoring2Page::knobPanningChanged(QSelvane::PanCtrl value)
{
    auto* turned = qobject_cast<QSelvaneAudioKnob*>(sender());
    if (updating || !turned)
        return;
    Updating guard(updating);
    // For a stereo strip at input 4, the left bit routes 4 to the first output and the right bit
    // routes 5 to the second, while nodes 4→second and 5→first are cleared. A mono strip sends the
    // same input to whichever sides are set.
    const bool left = (value & QSelvane::PanLeft) != 0;
    const bool right = (value & QSelvane::PanRight) != 0;
    const auto in = QSelvane::Inputs(turned->tag1);
    const auto first = QSelvane::Outputs(firstOutput);
    const auto second = QSelvane::Outputs(firstOutput + 1);
    TMatrixSettings* matrix = TMatrixSettings::instance();
    const TMatrixSettings::HeadphoneMix snapshot = matrix->beginHeadphoneMix(first);
    if (turned->bars->stereo()) {
        // Left to left and right to right, never crosswise.
        const auto inRight = QSelvane::Inputs(in + 1);
        matrix->setNode(in, first, left);
        matrix->setNode(in, second, false);
        matrix->setNode(inRight, first, false);
        matrix->setNode(inRight, second, right);
    } else {
        matrix->setNode(in, first, left);
        matrix->setNode(in, second, right);
    }
    matrix->commitHeadphoneMix(first, snapshot);
}

void QSelvaneMixerMonitoring2Page::matrixNodeChanged(QSelvane::Inputs in, QSelvane::Outputs ou)
{
    ensureContents();
    // Only the two outputs of this pair matter. Changes made by this page's own handlers arrive
    // while `updating` is set and are skipped, because the knob already shows them.
    if ((ou == firstOutput || ou == firstOutput + 1) && !updating)
        updateKnob(in);
}

void QSelvaneMixerMonitoring2Page::matrixControllerStateChanged(TComController* sender)
{
    ensureContents();
    // Knobs are refreshed from the matrix only once the matrix controller is ready, since node
    // values are not read before then.
    if (!sender || sender->state() != TComController::StateReady)
        return;
    for (const auto& [input, shown] : knobs)
        if (!updating)
            updateKnob(input);
}

void QSelvaneMixerMonitoring2Page::matrixOptionsChanged(const TMatrixSettings::MatrixOpts& old)
{
    ensureContents();
    const TMatrixSettings::MatrixOpts now = TMatrixSettings::instance()->matrixOpts();
    // The radio switch always mirrors the headphone-mixer option. The page jump only follows a
    // change from on to off.
    showRadioMode(radioButton, now & TMatrixSettings::OptHeadphoneMixer);
    const bool switchedOff =
        (old & TMatrixSettings::OptHeadphoneMixer) && !(now & TMatrixSettings::OptHeadphoneMixer);
    // Only the mixer pages follow the mode; elsewhere the operator stays.
    if (switchedOff && mixerPageCurrent())
        emit pageActivated(QSelvane::PageMonitoring);
}

void QSelvaneMixerMonitoring2Page::mixerRadioClicked()
{
    // This page acts in full-mix mode only: a refused switch stays here.
    if (requestRadioMode(radioButton, false))
        emit pageActivated(QSelvane::PageMonitoring);
}

void QSelvaneMixerMonitoring2Page::headphone1Clicked()
{
    emit pageActivated(QSelvane::PageHeadphone1);
}

void QSelvaneMixerMonitoring2Page::headphone2Clicked()
{
    emit pageActivated(QSelvane::PageHeadphone2);
}

void QSelvaneMixerMonitoring2Page::headphone3Clicked()
{
    // The pair "A" needs the docking station.
    if (TComDevice::instance()->docked)
        emit pageActivated(QSelvane::PageHeadphone3);
}

void QSelvaneMixerMonitoring2Page::switch1Clicked()
{
    switchClicked(switch1, switch2);
}

void QSelvaneMixerMonitoring2Page::switch2Clicked()
{
    switchClicked(switch2, switch1);
}

void QSelvaneMixerMonitoring2Page::switchClicked(QSelvaneSwitch* clicked, QSelvaneSwitch* other)
{
    // The two switches exclude each other. setChecked does not raise clicked, so unchecking the
    // other switch does not re-enter here. Every strip that is not in state 2 then takes 1 while a
    // switch is on and 0 when it is turned off.
    const bool on = clicked->isChecked();
    if (on)
        other->setChecked(false);
    for (const auto& [input, shown] : knobs)
        if (shown->state() != 2)
            shown->setState(on ? 1 : 0);
}

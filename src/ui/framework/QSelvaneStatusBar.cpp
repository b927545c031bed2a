/*
 * Builds and drives the status strip at the top of the device window. The constructor only fixes
 * the height, background, font and clock timer, and listens to the device model. build() makes the
 * layouts and every child once, on the first setVisible(true) or the first operation that reaches
 * a child. Each setter keeps its value in a member and returns early when nothing changed.
 * Notifications go to the five network indicators and then to the upload indicator, and most
 * ISelvaneStatusPanel operations are accepted and ignored.
 */
#include "QSelvaneStatusBar.h"

#include "QSelvane.h"
#include "QSelvaneBattery.h"
#include "QSelvaneButton.h"
#include "QSelvaneDisplayRange.h"
#include "QSelvaneImages.h"
#include "QSelvaneSigQuality.h"
#include "QSelvaneStatusFtp.h"
#include "QSelvaneStatusNet.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QTime>
#include <QTimer>

namespace {

const QColor kBarColour(207, 196, 226);
// Grey for indicators that have no state yet and for unknown call indications.
const QColor kNeutral(127, 127, 127);

// Window colour of a call indicator by ISelvaneStatusPanel::CallIndication;
// any other value is grey.
QColor callColour(int indication)
{
    switch (indication) {
    case ISelvaneStatusPanel::CallIndicationIdle:
        return QColor(170, 255, 170);
    case ISelvaneStatusPanel::CallIndicationReady:
        return QColor(Qt::green);
    case ISelvaneStatusPanel::CallIndicationProgress:
        return QColor(Qt::yellow);
    case ISelvaneStatusPanel::CallIndicationEstablished:
        return QColor(Qt::red);
    case ISelvaneStatusPanel::CallIndicationSyncLost:
        return QColor(240, 101, 101);
    case ISelvaneStatusPanel::CallIndicationReleasing:
        return QColor(234, 177, 102);
    default:
        return kNeutral;
    }
}

// Works on a copy of the palette and changes only Window and WindowText, so the widget's other
// roles stay as they were.
void setColours(QWidget* widget, const QColor& window, const QColor& text = Qt::black)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, window);
    colours.setColor(QPalette::WindowText, text);
    widget->setPalette(colours);
}

// Indexed [mic][on]: mic 0 or 1, then 0 for off and 1 for on.
const char* const kMicImages[2][2] = {
    {":/images/mic1_off.png", ":/images/mic1_on.png"},
    {":/images/mic2_off.png", ":/images/mic2_on.png"},
};

} // namespace

QSelvaneStatusBar::QSelvaneStatusBar(QWidget* parent) : QFrame(parent)
{
    setFixedHeight(BarHeight);
    setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    // Lets Qt fill the background from the palette's Window colour, which is set next.
    setAutoFillBackground(true);
    setColours(this, kBarColour);
    // Copied once from the bar's font and given a 32-pixel size; every text child takes this font.
    m_barFont = font();
    m_barFont.setPixelSize(32);

    // The timer ticks every 10 s from construction, before the clock label exists, and
    // updateClockLabel ignores ticks until build makes the label. With only hh:mm shown, the
    // display can lag a minute change by up to 10 s.
    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(ClockIntervalMs);
    connect(m_clockTimer, &QTimer::timeout, this, &QSelvaneStatusBar::updateClockLabel);
    m_clockTimer->start();

    // Listens to the process-wide device model so the network indicators refresh once it reports
    // DeviceInitialized.
    connect(TComDevice::instance(), &TComDevice::deviceStateChanged, this,
            &QSelvaneStatusBar::deviceStateChanged);
}

QSelvaneStatusBar::~QSelvaneStatusBar()
{
    // Removes the clock timer's connections, so no tick reaches updateClockLabel while the bar is
    // being destroyed.
    disconnect(m_clockTimer, nullptr, nullptr, nullptr);
}

void QSelvaneStatusBar::setVisible(bool visible)
{
    // Before the bar shows: children made while it is visible would need
    // showing one by one.
    if (visible)
        build();
    QFrame::setVisible(visible);
}

void QSelvaneStatusBar::build()
{
    // m_built is set before anything is made, so every later call returns here at once.
    if (m_built)
        return;
    m_built = true;
    // Installed as the bar's layout: the left group is added first, then the right one, each
    // aligned to its own edge.
    m_mainLayout = new QHBoxLayout(this);
    m_mainLayout->setContentsMargins(10, 0, 10, 0);
    m_mainLayout->setSpacing(0);
    m_mainLayout->setAlignment(Qt::AlignVCenter);
    buildLeft(m_barFont);
    buildRight(m_barFont);
}

void QSelvaneStatusBar::buildLeft(const QFont& barFont)
{
    m_leftLayout = new QHBoxLayout;
    m_leftLayout->setContentsMargins(0, 0, 0, 0);
    m_leftLayout->setSpacing(10);
    m_leftLayout->setAlignment(Qt::AlignLeft);
    m_mainLayout->addLayout(m_leftLayout);

    m_clockLabel = new QLabel(this);
    m_clockLabel->setObjectName(QStringLiteral("clockLabel"));
    m_clockLabel->setFont(barFont);
    m_clockLabel->setAlignment(Qt::AlignCenter);
    m_leftLayout->addWidget(m_clockLabel);
    // Fills the clock at once rather than at the next tick, which may be up to 10 s away.
    updateClockLabel();

    m_stream1Button = addCallButton(QStringLiteral("S1"), "stream1Button", barFont);
    m_stream2Button = addCallButton(QStringLiteral("S2"), "stream2Button", barFont);
    m_voiceButton = addCallButton(QStringLiteral("Vo"), "voiceButton", barFont);
    // Stays hidden until setVoiceVisible shows it.
    m_voiceButton->hide();
    // Both microphones start with the off image, matching m_mic1On and m_mic2On being false.
    m_mic1Button = addMicButton(kMicImages[0][0], "mic1Button");
    m_mic2Button = addMicButton(kMicImages[1][0], "mic2Button");
}

void QSelvaneStatusBar::buildRight(const QFont& barFont)
{
    m_rightLayout = new QHBoxLayout;
    m_rightLayout->setContentsMargins(0, 0, 0, 0);
    m_rightLayout->setSpacing(10);
    m_rightLayout->setAlignment(Qt::AlignRight);
    m_mainLayout->addLayout(m_rightLayout);

    m_ftp = new QSelvaneStatusFtp(this);
    m_ftp->setObjectName(QStringLiteral("ftp"));
    m_ftp->borderWidth = 1;
    m_ftp->cornerRadius = 6;
    setColours(m_ftp, kNeutral);
    m_ftp->setFont(barFont);
    m_ftp->hide();
    m_rightLayout->addWidget(m_ftp);

    // Added in on-screen order from left to right: Wi-Fi, mobile 2, mobile 1, Ethernet 1, Ethernet
    // 2. The first argument names the interface each indicator follows.
    m_wifi = addNetwork("wifi.0", "WIFI1", "wifi", barFont);
    m_mobile2 = addNetwork("mobile.1", "MOB2", "mobile2", barFont);
    m_mobile1 = addNetwork("mobile.0", "MOB1", "mobile1", barFont);
    m_ethernet1 = addNetwork("eth.0", "ETH1", "ethernet1", barFont);
    m_ethernet2 = addNetwork("eth.1", "ETH2", "ethernet2", barFont);
    // The mobile indicators' signal bars start at state (-1, 0) and are made visible, though the
    // indicators themselves are still hidden.
    for (QSelvaneStatusNet* mobile : {m_mobile2, m_mobile1}) {
        mobile->signalBars()->setState(-1, 0);
        mobile->signalBars()->show();
    }
    // Ethernet 1 is the one indicator visible from the start, as after resetNetworks.
    m_ethernet1->show();

    // Placeholder texts; setBattery replaces them and shows the labels only while a battery is
    // present.
    m_timeLabel = addBatteryLabel(QStringLiteral("1H00"), "timeLabel", barFont);
    m_percentLabel = addBatteryLabel(QStringLiteral("100%"), "percentLabel", barFont);
    m_battery = new QSelvaneBattery(this);
    m_battery->setObjectName(QStringLiteral("battery"));
    m_battery->setLevel(100);
    m_battery->hide();
    m_rightLayout->addWidget(m_battery);
}

QSelvaneButton* QSelvaneStatusBar::addCallButton(const QString& text, const char* name,
                                                 const QFont& barFont)
{
    auto* button = new QSelvaneButton(this);
    button->setObjectName(QLatin1String(name));
    // Fixed at 66 by 38 pixels and grey until setCallState gives the codec a state.
    button->setFixedSize(66, 38);
    button->borderWidth = 1;
    button->cornerRadius = 6;
    setColours(button, kNeutral);
    button->setFont(barFont);
    button->setText(text);
    m_leftLayout->addWidget(button);
    return button;
}

QSelvaneButton* QSelvaneStatusBar::addMicButton(const char* image, const char* name)
{
    auto* button = new QSelvaneButton(this);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(34, 38);
    button->borderWidth = 1;
    button->cornerRadius = 6;
    // White background; only the icon changes with the microphone state.
    setColours(button, Qt::white);
    button->setIcon(QSelvaneImages::icon(QString::fromLatin1(image)));
    m_leftLayout->addWidget(button);
    return button;
}

QSelvaneStatusNet* QSelvaneStatusBar::addNetwork(const char* network, const char* icon,
                                                 const char* name, const QFont& barFont)
{
    auto* indicator = new QSelvaneStatusNet(network, this);
    indicator->setObjectName(QLatin1String(name));
    indicator->setIconName(QLatin1String(icon));
    indicator->borderWidth = 1;
    indicator->cornerRadius = 6;
    setColours(indicator, kNeutral);
    indicator->setFont(barFont);
    indicator->hide();
    m_rightLayout->addWidget(indicator);
    return indicator;
}

QLabel* QSelvaneStatusBar::addBatteryLabel(const QString& text, const char* name,
                                           const QFont& barFont)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    label->setFont(barFont);
    label->setAlignment(Qt::AlignCenter);
    label->hide();
    m_rightLayout->addWidget(label);
    return label;
}

QList<QSelvaneStatusNet*> QSelvaneStatusBar::networkIndicators() const
{
    // Asking for the indicators is a use like any other.
    const_cast<QSelvaneStatusBar*>(this)->build();
    // This order differs from the left-to-right order on screen.
    return {m_ethernet1, m_ethernet2, m_mobile1, m_mobile2, m_wifi};
}

// ---- ISelvaneStatusPanel ----

void QSelvaneStatusBar::setBattery(int percent, int status, int remainingMinutes)
{
    // Builds first, so the labels exist to take the value even while the bar is hidden.
    build();
    // The same three values as last time need no work.
    if (percent == m_batteryPercent && status == m_batteryStatus &&
        remainingMinutes == m_batteryMinutes)
        return;
    // A battery that stays present keeps what it shows unless the estimate
    // comes or goes; one that comes or goes changes everything.
    const bool full = !(status != 0 && m_batteryStatus != 0);
    // full is true when the battery was or is absent (status 0); timeOnly is true when the old or
    // new estimate is zero or negative. E.g. status 1 with 90 minutes, then status 1 with 0
    // minutes: full is false and timeOnly true, so only the time label is hidden. The first call
    // sees the initial status 0 and minutes -1, so it is always full.
    const bool timeOnly = remainingMinutes <= 0 || m_batteryMinutes <= 0;
    m_batteryPercent = percent;
    m_batteryStatus = status;
    m_batteryMinutes = remainingMinutes;

    // A negative estimate leaves the previous time text in place; zero still formats, though the
    // label stays hidden. A shown value of 75 gives "1H15".
    if (remainingMinutes >= 0) {
        const int shown = QSelvaneDisplayRange::minutes(remainingMinutes);
        m_timeLabel->setText(
            QStringLiteral("%1H%2").arg(shown / 60).arg(shown % 60, 2, 10, QLatin1Char('0')));
    }
    m_percentLabel->setText(QStringLiteral("%1%").arg(QSelvaneDisplayRange::percent(percent)));
    m_battery->setLevel(percent);
    m_battery->setBatteryState(status);
    updateBatteryVisibility(full, timeOnly);
}

void QSelvaneStatusBar::updateBatteryVisibility(bool full, bool timeOnly)
{
    // Present means a nonzero status. The time label also needs minutes above zero, while the
    // percent label and the battery icon change only on full.
    const bool present = m_batteryStatus != 0;
    if (full || timeOnly)
        m_timeLabel->setVisible(present && m_batteryMinutes > 0);
    if (full) {
        m_percentLabel->setVisible(present);
        m_battery->setVisible(present);
    }
}

void QSelvaneStatusBar::setCallState(int codec, int indication)
{
    build();
    // Any codec other than the two streams falls through to the voice button and its stored state.
    int* stored = &m_voiceCallState;
    QSelvaneButton* button = m_voiceButton;
    if (codec == QSelvane::CodecStream1) {
        stored = &m_callState1;
        button = m_stream1Button;
    } else if (codec == QSelvane::CodecStream2) {
        stored = &m_callState2;
        button = m_stream2Button;
    }
    // An unchanged indication does not recolour the button.
    if (*stored == indication)
        return;
    *stored = indication;
    setColours(button, callColour(indication));
}

int QSelvaneStatusBar::callState(int codec) const
{
    // Uses the same codec-to-member mapping as setCallState.
    if (codec == QSelvane::CodecStream1)
        return m_callState1;
    if (codec == QSelvane::CodecStream2)
        return m_callState2;
    return m_voiceCallState;
}

const QString& QSelvaneStatusBar::remoteNumber(int, int)
{
    // No number is kept here, whatever the codec or network family.
    return noRemoteNumber();
}

// These panel operations are accepted and ignored: the bar shows none of the network, coding,
// level, SIP or remote-number state.
void QSelvaneStatusBar::setNetwork(int, int) {}
void QSelvaneStatusBar::setChannelMode(int, int) {}
void QSelvaneStatusBar::setCodingText(int, const QString&) {}
void QSelvaneStatusBar::setLinkState(int) {}
void QSelvaneStatusBar::setAuxState(int, int) {}
void QSelvaneStatusBar::setLevels(int, int, int, int, int, bool) {}
void QSelvaneStatusBar::setStatusText(int, const QString&) {}
void QSelvaneStatusBar::setSipAccountEnabled(int, int, bool) {}
void QSelvaneStatusBar::setSipQuality(int, int, int, int) {}
void QSelvaneStatusBar::setSipAccountState(int, int, int) {}
void QSelvaneStatusBar::setRemoteNumber(int, const QString&, int) {}
void QSelvaneStatusBar::resetCall(int) {}

// ---- Operations of the device window and the home page ----

void QSelvaneStatusBar::setMicState(int mic, bool on)
{
    // Builds even for a mic index it then ignores.
    build();
    if (mic != 0 && mic != 1)
        return;
    bool& stored = mic == 0 ? m_mic1On : m_mic2On;
    if (stored == on)
        return;
    stored = on;
    QSelvaneButton* button = mic == 0 ? m_mic1Button : m_mic2Button;
    // The icon changes only when the state does; kMicImages[mic][1] is the on image.
    button->setIcon(QSelvaneImages::icon(QString::fromLatin1(kMicImages[mic][on ? 1 : 0])));
}

bool QSelvaneStatusBar::micOn(int mic) const
{
    // Any mic other than 0 or 1 reads as off.
    return mic == 0 ? m_mic1On : mic == 1 && m_mic2On;
}

void QSelvaneStatusBar::setVoiceVisible(bool visible)
{
    build();
    m_voiceButton->setVisible(visible);
}

void QSelvaneStatusBar::resetNetworks()
{
    build();
    // Hides the voice button as well. Ethernet 1 is left as it is, neither hidden nor shown, and
    // the upload indicator is not touched.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_voiceButton, m_ethernet2, m_mobile1, m_mobile2, m_wifi})
        widget->hide();
    // All five indicators go grey, Ethernet 1 included.
    for (QSelvaneStatusNet* indicator : networkIndicators())
        setColours(indicator, kNeutral);
    // Clears the mobile indicators' technology text.
    m_mobile1->setTechnologyText(QString());
    m_mobile2->setTechnologyText(QString());
}

void QSelvaneStatusBar::handleInfo(const RpcParams& params)
{
    // Building first lets the indicators see notifications that arrive while the bar is still
    // hidden.
    build();
    for (QSelvaneStatusNet* indicator : networkIndicators())
        indicator->handleInfo(params);
    m_ftp->handleInfo(params);
}

void QSelvaneStatusBar::handleEvent(const RpcParams& params)
{
    build();
    for (QSelvaneStatusNet* indicator : networkIndicators())
        indicator->handleEvent(params);
    m_ftp->handleEvent(params);
}

void QSelvaneStatusBar::deviceStateChanged(TComDevice::DeviceState state)
{
    // Other device states are ignored; each initialisation refreshes every network indicator in
    // networkIndicators order.
    if (state != TComDevice::DeviceInitialized)
        return;
    build();
    for (QSelvaneStatusNet* indicator : networkIndicators())
        indicator->refresh();
}

void QSelvaneStatusBar::updateClockLabel()
{
    // An unmade clock is set when it is made.
    if (!m_clockLabel)
        return;
    // Local time as 24-hour hours and minutes.
    m_clockLabel->setText(QTime::currentTime().toString(QStringLiteral("hh:mm")));
}

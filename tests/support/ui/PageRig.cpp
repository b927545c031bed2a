/*
 * Runs a fake device for page tests and connects the process-wide facade to it, with its own UDP
 * port for audio levels. start() first tears down, then starts the device, connects the facade on
 * a free port and routes every received message through messageReceived. Level events become an
 * int array kept in m_levels and handed to the levels target, if one is set; audio changeset infos
 * go to the audio and matrix settings; other infos and events go to the device model. stop()
 * resets these singleton models so each test starts from scratch, and host() lazily builds the
 * black 1280 x 720 window that show() lays a page into.
 */
#include "PageRig.h"

#include "CCom.h"
#include "Conversions.h"
#include "ISelvaneAudioLevels.h"
#include "RpcMessage.h"
#include "RpcVocabulary.h"
#include "TAudioSettings.h"
#include "TComDevice.h"
#include "TMatrixSettings.h"

#include <QTest>
#include <QUdpSocket>
#include <QVBoxLayout>
#include <QWidget>

#include <limits>

namespace {

const std::string AudioLevelsEvent = "audio_levels";
const std::string AudioChangesetInfo = "audio_changeset";

// Binding to port 0 lets the system pick a free port. The probe socket closes on return, so the
// port is only reported, not held; 0 means the bind failed.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::AnyIPv4), 0);
    return probe.localPort();
}

// A level the device sends is a decimal number, read with the device
// window's reader ("1.5" is 1, "+7" is 7, beyond an int its nearest limit);
// a text that is no number is no value.
int levelOf(const std::string* text)
{
    qint64 number = 0;
    // A null text means the key was absent from the message.
    if (!text || !readDecimal(*text, number))
        return ISelvaneAudioLevels::NoLevel;
    // Clamped to int, so "99999999999" becomes 2147483647.
    return int(
        qBound<qint64>(std::numeric_limits<int>::min(), number, std::numeric_limits<int>::max()));
}

} // namespace

PageRig::PageRig(QObject* parent) : QObject(parent)
{
    // Until the first level event, every channel reads as no level.
    m_levels.fill(ISelvaneAudioLevels::NoLevel);
}

PageRig::~PageRig()
{
    stop();
}

bool PageRig::start()
{
    // Stopping first lets a second start() replace the previous device and connection.
    stop();
    m_device = std::make_unique<FakeDevice>();
    if (!m_device->start()) {
        m_error = QStringLiteral("fake device: ") + m_device->errorString();
        return false;
    }
    zel::CCom* com = zel::CCom::instance();
    com->setIdentity("ui", "brindlemor_ui");
    m_levelPort = freeUdpPort();
    if (m_levelPort == 0 || !m_device->connectClient(*com, m_levelPort)) {
        m_error = QStringLiteral("the facade does not connect to the fake device");
        return false;
    }
    // The handle is kept so that stop() can cut exactly this route.
    m_routing = connect(com, &zel::CCom::messageReceived, this, &PageRig::messageReceived);
    return true;
}

void PageRig::stop()
{
    // Routing stops first, so no message reaches the models while they are reset below.
    disconnect(m_routing);
    m_levelsTarget = nullptr;
    // Deleting the host also deletes the pages laid into it, since they are its children.
    delete m_host.data();
    // What the device window does when the connection closes: the model
    // forgets the device, and so starts every test from scratch.
    TComDevice::instance()->reset(true);
    TComDevice::instance()->options = 0;
    TAudioSettings::instance()->reset();
    TMatrixSettings::instance()->reset();
    // The facade is closed before the device it talks to is destroyed.
    zel::CCom::instance()->close();
    m_device.reset();
}

// These values go into the device's database, so they must be set before the page or the models
// read them.
void PageRig::setDeviceEquipment(FakeDevice& device, bool docked, const std::string& options)
{
    device.setParam("general", "", TComDevice::KeyDeviceOpts, options);
    device.setParam("general", "", TComDevice::KeyDockingDetected, docked ? "yes" : "no");
    device.setParam("network", "", "network", "aoip,eth.0");
    device.setParam("network", "", TComDevice::KeyDefaultNetwork, "eth.0");
    device.setParam("network", "", TComDevice::KeySecondaryNetwork, "aoip");
    device.setParam("network", "aoip", "aoip_version", "2.4");
    device.setParam("network", "eth.0", "mode", "dhcp");
    device.setParam("audio", "", "codec_mode", "cmode_single");
    device.setParam("audio", "", "codec", "OPUS/48000/stereo/128000");
}

bool PageRig::initializeDevice()
{
    return TComDevice::instance()->initialize();
}

bool PageRig::startAudio()
{
    return TAudioSettings::instance()->start(true);
}

bool PageRig::startMatrix()
{
    return TMatrixSettings::instance()->start(true);
}

QWidget* PageRig::host()
{
    if (!m_host) {
        m_host = new QWidget;
        QPalette colours = m_host->palette();
        colours.setBrush(QPalette::Window, Qt::black);
        colours.setBrush(QPalette::WindowText, Qt::white);
        m_host->setPalette(colours);
        m_host->setAutoFillBackground(true);
        QFont font(QStringLiteral("Arial"));
        font.setWeight(QFont::Normal);
        font.setPixelSize(22);
        m_host->setFont(font);
        m_host->setFixedSize(1280, 720);
        auto* layout = new QVBoxLayout(m_host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    return m_host;
}

bool PageRig::show(QWidget* page)
{
    QWidget* window = host();
    // Only a page already parented to the host is added to its layout; the window is shown either
    // way.
    if (page && page->parentWidget() == window)
        window->layout()->addWidget(page);
    window->show();
    return QTest::qWaitForWindowExposed(window);
}

bool PageRig::sendLevels(const FakeDevice::Values& values)
{
    // False when no device has been started.
    return m_device && m_device->sendLevels(m_levelPort, values);
}

bool PageRig::sendAudioChangeset(const FakeDevice::Values& values)
{
    return m_device && m_device->sendInfo(AudioChangesetInfo, "audio", values);
}

std::array<int, PageRig::LevelCount> PageRig::levelsOf(const RpcMessage& message)
{
    std::array<int, LevelCount> levels;
    const RpcParams& params = message.params();
    // Inputs are read from keys in1, in2 and so on; outputs from ou1 onward, so index
    // FirstOutputLevel holds ou1. A missing key gives NoLevel.
    const int outputs = LevelCount - ISelvaneAudioLevels::FirstOutputLevel;
    for (int i = 0; i < ISelvaneAudioLevels::FirstOutputLevel; ++i)
        levels[i] = levelOf(params.value("in" + std::to_string(i + 1), false));
    for (int j = 0; j < outputs; ++j)
        levels[ISelvaneAudioLevels::FirstOutputLevel + j] =
            levelOf(params.value("ou" + std::to_string(j + 1), false));
    return levels;
}

void PageRig::messageReceived(const RpcMessage& message)
{
    const RpcParams& params = message.params();
    if (params.verb == RpcParams::EventVerb &&
        *params.value(Rpc::KeyEventType, true) == AudioLevelsEvent) {
        m_levels = levelsOf(message);
        // The count lets a test wait for a level event even when no target is set.
        ++m_levelEvents;
        if (m_levelsTarget)
            m_levelsTarget->setAudioLevels(m_levels.data(), LevelCount, false);
        return;
    }
    if (params.verb == RpcParams::InfoVerb &&
        *params.value(Rpc::KeyInfoType, true) == AudioChangesetInfo) {
        // A changeset goes to both the audio and the matrix settings, not to the device model.
        TAudioSettings::instance()->handleInfo(params);
        TMatrixSettings::instance()->handleInfo(params);
        return;
    }
    if (params.verb == RpcParams::InfoVerb)
        TComDevice::instance()->handleInfo(params);
    else if (params.verb == RpcParams::EventVerb)
        TComDevice::instance()->handleEvent(params);
}

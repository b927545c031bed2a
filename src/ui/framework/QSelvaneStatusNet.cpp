/*
 * Shows one network interface of the device on the status bar through a controller built for the
 * interface's type. refresh opens that controller and asks it for the type's parameters;
 * updateDisplay then sets the frame green or grey and, for mobile and Wi-Fi, updates the signal
 * bars, the technology label or the icon from the controller's fields. Later notifications pass
 * through handleInfo and handleEvent to the controller, and only those it reports as taken redraw
 * and show the widget. Ethernet's link colour comes from the controller's cable flag; mobile and
 * Wi-Fi ask the device model for the interface's data-link connection.
 */
#include "QSelvaneStatusNet.h"

#include "CCom.h"
#include "QSelvaneButton.h"
#include "QSelvaneImages.h"
#include "QSelvaneSigQuality.h"
#include "QSelvaneStatusFrame.h"
#include "TComBaseConnection.h"
#include "TComDevice.h"
#include "TComEthernetController.h"
#include "TComMobileController.h"
#include "TComWifiController.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>

#include <iterator>

namespace {

// Frame colours: green while the link is up, mid grey otherwise.
const QColor kLinkUp(Qt::green);
const QColor kLinkDown(127, 127, 127);

struct IconName
{
    const char* name;
    const char* image;
};

// Names accepted by setIconName and the images they select.
const IconName kIcons[] = {
    {"WIFI1", ":/images/wifi_0bar.png"}, {"MOB1", ":/images/mobile1.png"},
    {"MOB2", ":/images/mobile2.png"},    {"ETH1", ":/images/eth1.png"},
    {"ETH2", ":/images/eth2.png"},
};

// The Wi-Fi icon by signal quality: the first row whose lower limit the
// quality reaches.
struct WifiIcon
{
    int lowest;
    const char* image;
};

// Rows descend by lower limit, so the first match is the highest band: quality 25 skips 29 and
// matches 23 (three bars); 11 or any negative value matches none and keeps kWifiNoBars.
const WifiIcon kWifiIcons[] = {
    {29, ":/images/wifi_4bar.png"},
    {23, ":/images/wifi_3bar.png"},
    {17, ":/images/wifi_2bar.png"},
    {12, ":/images/wifi_1bar.png"},
};
const char* const kWifiNoBars = ":/images/wifi_0bar.png";

// Indexed by the mobile controller's technology value: 0 gives "2G", 3 gives "5G"; any other value
// empties the label.
const char* const kTechnologies[] = {"2G", "3G", "4G", "5G"};

// Null for any other type; every method below then tests m_controller and returns without effect.
std::unique_ptr<TComNetworkController> controllerFor(int networkType)
{
    zel::CCom* com = zel::CCom::instance();
    switch (networkType) {
    case TComDevice::NetworkEthernet:
        return std::make_unique<TComEthernetController>(com);
    case TComDevice::NetworkMobile:
        return std::make_unique<TComMobileController>(com);
    case TComDevice::NetworkWifi:
        return std::make_unique<TComWifiController>(com);
    default:
        return nullptr;
    }
}

} // namespace

// m_networkType is derived from the name in the initializer, before controllerFor reads it at the
// end of the body.
QSelvaneStatusNet::QSelvaneStatusNet(const std::string& networkName, QWidget* parent)
    : QWidget(parent), m_networkName(networkName),
      m_networkType(TComDevice::networkTypeOfName(networkName))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    layout->setAlignment(Qt::AlignLeft);

    m_signalBars = new QSelvaneSigQuality(this);
    // The signal bars and technology label start hidden; setTechnologyText shows the label once it
    // has text.
    m_signalBars->hide();
    m_technologyLabel = new QLabel(this);
    m_technologyLabel->setTextFormat(Qt::PlainText);
    m_technologyLabel->setAlignment(Qt::AlignCenter);
    m_technologyLabel->hide();
    m_iconButton = new QSelvaneButton(this);
    m_iconButton->setFixedSize(46, 38);
    m_iconButton->borderWidth = 1;
    m_iconButton->cornerRadius = 0;

    // Left to right: icon button, signal bars, technology label.
    layout->addWidget(m_iconButton);
    layout->addWidget(m_signalBars);
    layout->addWidget(m_technologyLabel);

    m_controller = controllerFor(m_networkType);
}

QSelvaneStatusNet::~QSelvaneStatusNet() = default;

void QSelvaneStatusNet::setIconName(const QString& name)
{
    // Linear search over the table; an unknown name leaves the current icon as it is.
    for (const IconName& entry : kIcons) {
        if (name == QLatin1String(entry.name)) {
            showIcon(entry.image);
            return;
        }
    }
}

void QSelvaneStatusNet::refresh()
{
    if (!m_controller)
        return;
    // readParams runs only after a successful open; updateDisplay runs either way and draws from
    // whatever values the controller already holds.
    if (m_controller->open(m_networkName, 0, false)) {
        switch (m_networkType) {
        case TComDevice::NetworkEthernet:
            m_controller->readParams(
                {TComEthernetController::KeyMode, TComEthernetController::KeyCable});
            break;
        case TComDevice::NetworkMobile:
            m_controller->readParams(
                {TComMobileController::keySignalQuality, TComMobileController::keyTechnology});
            break;
        case TComDevice::NetworkWifi:
            m_controller->readParams(
                {TComWifiController::keyDataConnectionState, TComWifiController::keySignalQuality});
            break;
        default:
            break;
        }
    }
    updateDisplay();
}

void QSelvaneStatusNet::updateDisplay()
{
    if (!m_controller)
        return;
    QColor colour = kLinkDown;
    if (m_networkType == TComDevice::NetworkEthernet) {
        // The static_cast relies on controllerFor having built a TComEthernetController for this
        // network type; the same holds for the mobile and Wi-Fi casts below.
        if (static_cast<TComEthernetController*>(m_controller.get())->cable)
            colour = kLinkUp;
    } else if (dataLinkConnected()) {
        colour = kLinkUp;
    }
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colour);
    setPalette(colours);

    // Ethernet has no bars, technology label or quality-dependent icon, so it needs nothing beyond
    // the colour.
    if (m_networkType == TComDevice::NetworkMobile)
        updateMobileSignal();
    else if (m_networkType == TComDevice::NetworkWifi)
        updateWifiIcon();
}

void QSelvaneStatusNet::setTechnologyText(const QString& text)
{
    m_technologyLabel->setText(text);
    m_technologyLabel->setVisible(!text.isEmpty());
}

void QSelvaneStatusNet::handleInfo(const RpcParams& params)
{
    // The controller decides whether the notification concerns its interface; its answer goes to
    // takeNotification.
    if (m_controller)
        takeNotification(m_controller->handleInfo(params));
}

void QSelvaneStatusNet::handleEvent(const RpcParams& params)
{
    if (m_controller)
        takeNotification(m_controller->handleEvent(params));
}

void QSelvaneStatusNet::takeNotification(bool taken)
{
    if (!taken)
        return;
    updateDisplay();
    // Only an accepted notification makes a hidden indicator visible.
    if (isHidden())
        show();
}

void QSelvaneStatusNet::paintEvent(QPaintEvent* event)
{
    QSelvane::paintStatusFrame(this, borderWidth, cornerRadius);
    QWidget::paintEvent(event);
}

void QSelvaneStatusNet::updateMobileSignal()
{
    const auto* mobile = static_cast<const TComMobileController*>(m_controller.get());
    // The bars take the controller's state and the bar count mobileBarsOfQuality derives from its
    // signal quality.
    m_signalBars->setState(mobile->state(), TComDevice::mobileBarsOfQuality(mobile->signalQuality));
    const int technology = mobile->technology;
    setTechnologyText(technology >= 0 && technology < int(std::size(kTechnologies))
                          ? QString::fromLatin1(kTechnologies[technology])
                          : QString());
}

void QSelvaneStatusNet::updateWifiIcon()
{
    const int quality = static_cast<const TComWifiController*>(m_controller.get())->signalQuality;
    const char* image = kWifiNoBars;
    for (const WifiIcon& entry : kWifiIcons) {
        if (quality >= entry.lowest) {
            image = entry.image;
            break;
        }
    }
    showIcon(image);
}

// Notifications arrive every few seconds with the same signal: an unchanged
// icon is not set again, so the button does not repaint.
void QSelvaneStatusNet::showIcon(const char* image)
{
    // Compares addresses, not text: every path passed in comes from the tables above, so the same
    // image arrives as the same pointer.
    if (image == m_icon)
        return;
    m_icon = image;
    m_iconButton->setIcon(QSelvaneImages::icon(QString::fromLatin1(image)));
}

bool QSelvaneStatusNet::dataLinkConnected() const
{
    // Looked up in the device model by interface name rather than through this widget's own
    // controller; a missing connection counts as down.
    const TComBaseConnection* link =
        TComDevice::instance()->findConnection(TComBaseConnection::DataLink, m_networkName);
    return link && link->state == TComBaseConnection::ConnectionConnected;
}

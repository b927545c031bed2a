// The AoIP call page: the default and secondary network interfaces, their
// controllers and the choice of another interface.
#include "QSelvaneAoIPCallPage.h"

#include "CCom.h"
#include "QSelvaneButton.h"
#include "QSelvaneLocalize.h"
#include "QSelvaneMenuSelect.h"
#include "QSelvaneMenuSelectable.h"
#include "TComBaseConnection.h"
#include "TComEthernetController.h"
#include "TComMobileController.h"
#include "TComWifiController.h"

#include <QLabel>

namespace {

// Display time of the "Applying changes..." message, in the unit showMessagePopup takes.
constexpr int kApplyingMs = 1000;
// Colour of an interface that is unplugged or not connected, and of the secondary slot while dual
// stream is off.
const QColor kGrey(127, 127, 127);

// Sets the Window brush for all colour groups, so the colour stays the same whether the button is
// active or inactive.
void setButtonColour(QSelvaneButton* button, const QColor& colour)
{
    QPalette colours = button->palette();
    colours.setBrush(QPalette::All, QPalette::Window, QBrush(colour));
    button->setPalette(colours);
}

// A new controller for the network, opened and read; null for a network
// that has none here (aoip, ISDN, unknown). Kept even when it does not open.
TComNetworkController* makeController(int networkCode)
{
    // The caller owns the returned controller; which class is built depends only on the type of
    // the network code.
    zel::CCom* com = zel::CCom::instance();
    const std::string name = TComDevice::networkName(networkCode);
    switch (TComDevice::networkType(networkCode)) {
    case TComDevice::NetworkEthernet: {
        auto* ethernet = new TComEthernetController(com);
        if (ethernet->open(name, 0, false))
            ethernet->readParams(
                {TComEthernetController::KeyMode, TComEthernetController::KeyCable});
        return ethernet;
    }
    case TComDevice::NetworkMobile: {
        auto* mobile = new TComMobileController(com);
        if (mobile->open(name, 0, false))
            mobile->readParams(
                {TComMobileController::keyMode, TComMobileController::keySignalQuality});
        return mobile;
    }
    case TComDevice::NetworkWifi: {
        auto* wifi = new TComWifiController(com);
        if (wifi->open(name, 0, false))
            wifi->readParams({TComWifiController::keySignalQuality});
        return wifi;
    }
    default:
        return nullptr;
    }
}

} // namespace

// which is 1 for the default-network slot and anything else for the secondary. The label is always
// refreshed, but the controller is rebuilt only when the network name differs. The reference lets
// the page's own field be replaced.
void QSelvaneAoIPCallPage::setupInterface(int which, int networkCode)
{
    QSelvaneButton* button = which == 1 ? interfaceButton1 : interfaceButton2;
    TComNetworkController*& controller = which == 1 ? interfaceController1 : interfaceController2;
    button->setText(QSelvaneLocalize::networkName(networkCode));
    if (controller && controller->networkName == TComDevice::networkName(networkCode))
        return;
    // Nulled before makeController runs, so the field never holds a deleted pointer while the new
    // controller is built.
    delete controller;
    controller = nullptr;
    controller = makeController(networkCode);
}

void QSelvaneAoIPCallPage::refreshInterfaceButton(int which)
{
    TComNetworkController* controller = which == 1 ? interfaceController1 : interfaceController2;
    QSelvaneButton* button = which == 1 ? interfaceButton1 : interfaceButton2;
    // A slot without a controller (aoip, ISDN, unknown) keeps whatever colour it had.
    if (!controller)
        return;
    const TComDevice* model = TComDevice::instance();
    // The secondary slot is grey whenever dual stream is 0, whatever the state of its link.
    if (which == 2 && model->dualStream == 0) {
        setButtonColour(button, kGrey);
        return;
    }
    switch (controller->controllerType()) {
    case TComController::TypeEthernet: {
        // Ethernet turns green on the cable flag alone. Mobile and Wi-Fi turn green only when the
        // model holds a data-link connection for that network in the connected state.
        const bool plugged = static_cast<TComEthernetController*>(controller)->cable;
        setButtonColour(button, plugged ? QColor(Qt::green) : kGrey);
        break;
    }
    case TComController::TypeMobile:
    case TComController::TypeWifi: {
        const TComBaseConnection* link =
            model->findConnection(TComBaseConnection::DataLink, controller->networkName);
        const bool up = link && link->state == TComBaseConnection::ConnectionConnected;
        setButtonColour(button, up ? QColor(Qt::green) : kGrey);
        break;
    }
    default:
        break;
    }
}

void QSelvaneAoIPCallPage::deviceStateChanged(TComDevice::DeviceState state)
{
    // Builds the buttons first, because this can arrive before the page was ever shown and
    // setupInterface dereferences them.
    ensureContents();
    const TComDevice* model = TComDevice::instance();
    // Initialisation sets up both slots, each network change touches only its own slot, and a
    // dual-stream change needs only slot 2 recoloured.
    switch (state) {
    case TComDevice::DeviceInitialized:
        setupInterface(1, TComDevice::networkCode(model->defaultNetwork));
        setupInterface(2, TComDevice::networkCode(model->secondaryNetwork));
        refreshInterfaceButton(1);
        refreshInterfaceButton(2);
        break;
    case TComDevice::DefaultNetworkChanged:
        setupInterface(1, TComDevice::networkCode(model->defaultNetwork));
        refreshInterfaceButton(1);
        break;
    case TComDevice::SecondaryNetworkChanged:
        setupInterface(2, TComDevice::networkCode(model->secondaryNetwork));
        refreshInterfaceButton(2);
        break;
    case TComDevice::DualStreamChanged:
        refreshInterfaceButton(2);
        break;
    default:
        break;
    }
}

void QSelvaneAoIPCallPage::netInterfaceButtonClicked()
{
    auto* button = qobject_cast<QSelvaneButton*>(sender());
    auto* popup = new QSelvaneMenuSelect(this);
    // Remembers which button opened the popup; netInterfacePopupClosed compares it with
    // interfaceButton1 to choose primary or secondary.
    popup->context = button;

    TComDevice* model = TComDevice::instance();
    // The list is refreshed before the popup is built. Each row id is a network code, and the aoip
    // network is left out of the choice.
    model->refreshNetworks();
    for (const auto& entry : model->networks) {
        if (entry.first == TComDevice::networkCode(TComDevice::NetworkNameAoIP))
            continue;
        auto* row = new QSelvaneMenuSelectable(entry.first);
        row->label->setText(QSelvaneLocalize::networkName(entry.first));
        popup->addSelectable(row);
    }
    const bool primary = button == interfaceButton1;
    popup->setTitle(primary ? tr("Primary Network") : tr("Secondary Network"));
    const int current =
        TComDevice::networkCode(primary ? model->defaultNetwork : model->secondaryNetwork);
    // If the current network is not listed, no row is preselected.
    if (QSelvaneMenuSelectable* row = popup->findSelectable(current))
        popup->setCurrent(row);
    connect(popup, &QSelvanePopup::popupClosed, this,
            &QSelvaneAoIPCallPage::netInterfacePopupClosed);
    openPopup(popup);
}

void QSelvaneAoIPCallPage::netInterfacePopupClosed()
{
    auto* popup = qobject_cast<QSelvaneMenuSelect*>(sender());
    if (!popup || popup->result != 0 || !popup->context || !popup->current())
        return;
    TComDevice* model = TComDevice::instance();
    // Refused while either stream has a call, not only this page's codec.
    if (model->audioConnectionForCodec(QSelvane::CodecStream1) ||
        model->audioConnectionForCodec(QSelvane::CodecStream2)) {
        emit showMessagePopup(tr("Cannot apply changes\n(a connection is established)"), 0);
        return;
    }
    const bool primary = popup->context == interfaceButton1;
    const std::string name = TComDevice::networkName(popup->current()->id);
    // Shown before the apply call runs; a failure then replaces it with an untimed message.
    emit showMessagePopup(tr("Applying changes..."), kApplyingMs);
    const bool applied =
        primary ? model->setDefaultNetwork(name, true) : model->setSecondaryNetwork(name, true);
    if (!applied)
        emit showMessagePopup(tr("Failed to apply changes!"), 0);
}

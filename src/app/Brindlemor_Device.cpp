#include "Brindlemor.h"

#include "CCom.h"
#include "QSelvaneButton.h"
#include "QSelvaneImages.h"
#include "QSelvaneVirtual.h"
#include "RpcParams.h"
#include "TComRpcHelper.h"

#include <QIcon>
#include <QLabel>
#include <QMessageBox>

// What follows a login on the device window: the device's name in the
// configuration and the bottom bar, and the text message to the device's
// display.

void Brindlemor::loginClicked(const QString& name)
{
    if (!name.isEmpty()) {
        configuration.readConfiguration();
        const auto known = configuration.knownDevices.find(zel::CCom::instance()->host());
        // A device the operator has named keeps that name; an address that is
        // not in the list is not added.
        if (known != configuration.knownDevices.end() && known->name.isEmpty()) {
            known->name = name;
            saveConfiguration();
        }
    }
    deviceNameLabel->setText(name);
    deviceNameLabel->setVisible(!name.isEmpty());
    // Nothing on the bar is seen before the first login: its picture is read
    // here rather than at start.
    if (messageButton->icon().isNull())
        messageButton->setIcon(QSelvaneImages::icon(QStringLiteral(":/images/message.png")));
    bottomBar->show();
}

void Brindlemor::messageClicked()
{
    auto* keyboard = new QSelvaneVirtual(1, this);
    messageKeyboard = keyboard;
    keyboard->label.setText(tr("Enter Message"));
    keyboard->lineEdit.setText(QString());
    connect(keyboard, &QSelvanePopup::popupClosed, this, &Brindlemor::keyboardClosed);
    keyboard->showCentredOver(this);
}

void Brindlemor::keyboardClosed()
{
    auto* keyboard = qobject_cast<QSelvaneVirtual*>(sender());
    if (!keyboard || keyboard->result != 0)
        return;
    keyboard->hide();
    const QString text = keyboard->lineEdit.text();
    if (text.isEmpty())
        return;
    RpcParams request(RpcParams::DoVerb);
    request.setValue("action", "display");
    request.setValue("message", toDeviceText(text));
    TComRpcHelper helper(zel::CCom::instance());
    if (!helper.call(request, 5000))
        QMessageBox::critical(this, tr("Send message"), tr("Failed to send message!"),
                              QMessageBox::Ok);
}

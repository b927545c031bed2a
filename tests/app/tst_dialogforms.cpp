// The small desktop forms: the connect dialog, the device-information dialog
// and the about box.
#include "BrindlemorDialog.h"
#include "Configuration.h"
#include "ConfigurationFolders.h"
#include "ConnectDeviceDialog.h"
#include "DeviceInfoDialog.h"
#include "DialogDriver.h"
#include "PopupHelper.h"
#include "RecentDevice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>
#include <QUrl>
#include <QtTest>

using namespace DialogDriver;

namespace {

const Qt::WindowFlags kTitleBarOnly =
    Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Every text of the form shows whole at the form's fixed size, and every
// control has room for its text.
void verifyNothingClipped(QWidget* form)
{
    // The form is shown and exposed first, because child visibility and geometry only settle once
    // the layout has run on a real window. Before show(), isVisible() is false for every child, so
    // the loop below would check nothing.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    const QRect inside = form->rect();
    // Each visible descendant's rectangle is mapped into the form's own coordinates and must lie
    // wholly inside it. The class name is the failure message because many controls carry no text.
    for (const QWidget* child : form->findChildren<QWidget*>()) {
        if (!child->isVisible())
            continue; // a combo box's hidden list, for one
        const QRect area(child->mapTo(form, QPoint(0, 0)), child->size());
        QVERIFY2(inside.contains(area), child->metaObject()->className());
    }
    // Labels and check boxes must be at least their size hint both ways, since a smaller size is
    // where their text would be cut. The failing text names the culprit.
    for (const QLabel* label : form->findChildren<QLabel*>()) {
        QVERIFY2(label->width() >= label->sizeHint().width() &&
                     label->height() >= label->sizeHint().height(),
                 qPrintable(label->text()));
    }
    for (const QCheckBox* box : form->findChildren<QCheckBox*>()) {
        QVERIFY2(box->width() >= box->sizeHint().width() &&
                     box->height() >= box->sizeHint().height(),
                 qPrintable(box->text()));
    }
    // Push buttons are held to a fixed 75-pixel floor in width, not to their hint, and to their
    // hint in height.
    for (const QPushButton* button : form->findChildren<QPushButton*>()) {
        QVERIFY2(button->width() >= 75 && button->height() >= button->sizeHint().height(),
                 qPrintable(button->text()));
    }
    // findChildren yields every QWidget, so line edits and combo boxes are picked out with
    // qobject_cast and the rest skipped. For example, a font 13 pixels high needs a field at least
    // 19 pixels tall.
    const QList<QWidget*> fields = form->findChildren<QWidget*>();
    for (const QWidget* field : fields) {
        if (!qobject_cast<const QLineEdit*>(field) && !qobject_cast<const QComboBox*>(field))
            continue;
        // A frame and a pixel of margin above and below the text.
        QVERIFY2(field->height() >= field->fontMetrics().height() + 6,
                 qPrintable(QString::number(field->height())));
        // A fixed width floor of 100 pixels, whatever the font.
        QVERIFY(field->width() >= 100);
    }
}

// Gathers each QLabel's text in the order findChildren yields them. Callers compare this to an
// exact list, so the order of the labels matters as much as the words.
QStringList labelTexts(const QWidget* form)
{
    QStringList texts;
    for (const QLabel* label : form->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// Presses OK on a shown form whose fields hold bad input: the form stays
// open under a plain-text warning that names the field and says `says`, and
// once that is read the focus is back in `field`.
void verifyRefusal(QDialog* form, const QString& label, const QString& says, QWidget* field)
{
    // The form must be on screen for the click to reach OK and for the visibility checks to mean
    // anything. The warning's text must begin with the field's label and a space, as in "Port ..."
    // but not "Ports". It must be plain text, so typed markup shows as typed. It must use the
    // Warning icon, carry the form's own title and be parented to the form.
    form->show();
    QVERIFY(PopupHelper::clickButton(form, QStringLiteral("OK")));
    QMessageBox* box = PopupHelper::waitForPopup<QMessageBox>();
    QVERIFY(box);
    QVERIFY2(box->text().startsWith(label + QLatin1Char(' ')), qPrintable(box->text()));
    QVERIFY2(box->text().contains(says), qPrintable(box->text()));
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->windowTitle(), form->windowTitle());
    QCOMPARE(box->parentWidget(), form);
    // While the warning is up, the form stays visible and its result is still Rejected, so no
    // accept took place.
    QVERIFY(form->isVisible());
    QCOMPARE(form->result(), int(QDialog::Rejected));

    // Once the warning is dismissed, waitForNoPopup shows no second message followed it. The focus
    // check proves the form handed focus back to the field at fault.
    QVERIFY(PopupHelper::clickButton(box, QStringLiteral("OK")));
    QVERIFY(PopupHelper::waitForNoPopup());
    QVERIFY(form->isVisible());
    QCOMPARE(form->focusWidget(), field);
}

} // namespace

// Takes the URLs the desktop would open, in place of the file manager.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    // Registers the open slot for the file scheme, so QDesktopServices::openUrl with a file URL
    // lands here instead of on the desktop. The destructor removes the handler, so an instance
    // should live only as long as the clicks it records.
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // Each URL received, in order of arrival.
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

// Each slot with a _data partner is data-driven: QtTest runs the body once per row added in the
// matching _data function, fetching columns by name.
class TestDialogForms : public QObject
{
    Q_OBJECT

private slots:
    void connectAppearance();
    void connectPrefilledFromConfiguration();
    void connectPorts_data();
    void connectPorts();
    void connectAccepts_data();
    void connectAccepts();
    void connectRefuses_data();
    void connectRefuses();
    void connectRefusesUdpPortUnlessTcp_data();
    void connectRefusesUdpPortUnlessTcp();

    void infoAppearance();
    void infoKnownDevice_data();
    void infoKnownDevice();
    void infoSetKnownDevice();
    void infoRefuses_data();
    void infoRefuses();

    void aboutBox_data();
    void aboutBox();
};

void TestDialogForms::connectAppearance()
{
    ConnectDeviceDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Connect Remote Device"));
    QCOMPARE(dialog.windowFlags() & ~Qt::WindowType_Mask, kTitleBarOnly);
    // Equal minimum and maximum fix the dialog at 250 by 185. The size check after
    // verifyNothingClipped shows that showing the dialog did not stretch it.
    QCOMPARE(dialog.minimumSize(), QSize(250, 185));
    QCOMPARE(dialog.maximumSize(), QSize(250, 185));
    // Defaults: an empty address, port 7001, and UDP port 3000 in a disabled field.
    QCOMPARE(dialog.addressEdit->text(), QString());
    QCOMPARE(dialog.portEdit->text(), QStringLiteral("7001"));
    QCOMPARE(dialog.datagramPortEdit->text(), QStringLiteral("3000"));
    QVERIFY(!dialog.datagramPortEdit->isEnabled());
    QCOMPARE(dialog.tcpCheckBox->text(), QStringLiteral("Use TCP instead of UDP"));
    QVERIFY(!dialog.tcpCheckBox->isChecked());
    // OK being the default push button is what lets Return in a field accept the dialog, which
    // connectAccepts relies on.
    QVERIFY(qobject_cast<QPushButton*>(PopupHelper::findButton(&dialog, QStringLiteral("OK")))
                ->isDefault());
    QVERIFY(PopupHelper::findButton(&dialog, QStringLiteral("Cancel")));
    // Label order is part of the check: a label moved in the layout fails here even with the same
    // words.
    QCOMPARE(labelTexts(&dialog),
             (QStringList{"Device Information", "IP Address", "Port", "Audio levels", "UDP Port"}));
    verifyNothingClipped(&dialog);
    QCOMPARE(dialog.size(), QSize(250, 185));

    // Checking the box changes what the dialog returns, nothing on screen.
    QTest::mouseClick(dialog.tcpCheckBox, Qt::LeftButton);
    QVERIFY(dialog.tcpCheckBox->isChecked());
    QVERIFY(!dialog.datagramPortEdit->isEnabled());
    QCOMPARE(dialog.datagramPortEdit->text(), QStringLiteral("3000"));

    // Cancel hides the dialog and leaves the result Rejected.
    QVERIFY(PopupHelper::clickButton(&dialog, QStringLiteral("Cancel")));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

void TestDialogForms::connectPrefilledFromConfiguration()
{
    // QTemporaryDir deletes the folder and the written file when the test returns.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("MyBrindlemorLE.xml"));
    {
        // The writer sits in its own scope so it is gone before the same file is read back by a
        // fresh Configuration. Its two recent devices take datagram ports 4000 and 4001, since the
        // list size is 0, then 1, at each append.
        Configuration written(path);
        written.defaultPort = 7010;
        written.baseDatagramPort = 4000;
        for (const char* address : {"10.0.0.1", "10.0.0.2"}) {
            RecentDevice device;
            device.address = QHostAddress(QString::fromLatin1(address));
            device.datagramPort = 4000 + written.recentDevices.size();
            written.recentDevices.append(device);
        }
        QVERIFY(written.writeConfiguration());
    }
    Configuration configuration(path);
    QVERIFY(configuration.readConfiguration());

    ConnectDeviceDialog dialog;
    // Without an address, prefill leaves the address empty but takes the port 7010. The UDP port
    // becomes 4002, which is neither the base 4000 nor either port already held by a recent
    // device. The two-argument call also fills the address.
    dialog.prefill(configuration);
    QCOMPARE(dialog.addressEdit->text(), QString());
    QCOMPARE(dialog.portEdit->text(), QStringLiteral("7010"));
    QCOMPARE(dialog.datagramPortEdit->text(), QStringLiteral("4002"));
    dialog.prefill(configuration, QStringLiteral("192.168.1.9"));
    QCOMPARE(dialog.addressEdit->text(), QStringLiteral("192.168.1.9"));
}

// port() and datagramPort() turn text into numbers: letters, empty text or a minus sign give 0.
// With TCP checked, datagramPort() is 1 whatever the field holds, even "junk".
void TestDialogForms::connectPorts_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("udpPort");
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<uint>("expectedPort");
    QTest::addColumn<uint>("expectedDatagramPort");
    QTest::newRow("udp") << "7001"
                         << "3000" << false << 7001u << 3000u;
    QTest::newRow("tcp") << "7001"
                         << "3000" << true << 7001u << 1u;
    QTest::newRow("tcp whatever the udp field") << "7002"
                                                << "junk" << true << 7002u << 1u;
    QTest::newRow("letters") << "abc"
                             << "x" << false << 0u << 0u;
    QTest::newRow("empty") << ""
                           << "" << false << 0u << 0u;
    QTest::newRow("negative") << "-7001"
                              << "-1" << false << 0u << 0u;
}

// The dialog is never shown or accepted here. The getters read straight from the field texts, with
// no warning step.
void TestDialogForms::connectPorts()
{
    QFETCH(QString, port);
    QFETCH(QString, udpPort);
    QFETCH(bool, tcp);
    ConnectDeviceDialog dialog;
    dialog.portEdit->setText(port);
    dialog.datagramPortEdit->setText(udpPort);
    dialog.tcpCheckBox->setChecked(tcp);
    QTEST(dialog.port(), "expectedPort");
    QTEST(dialog.datagramPort(), "expectedDatagramPort");
}

// Input that OK accepts. expectedAddress is the text left in the address field after acceptance,
// which may differ from what was typed.
void TestDialogForms::connectAccepts_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("udpPort");
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<QString>("expectedAddress");
    QTest::addColumn<uint>("expectedPort");
    QTest::addColumn<uint>("expectedDatagramPort");
    QTest::newRow("plain") << "192.168.1.10"
                           << "7001"
                           << "3000" << false << "192.168.1.10" << 7001u << 3000u;
    QTest::newRow("blanks around") << " 10.0.0.5 "
                                   << "7001"
                                   << "3000" << false << "10.0.0.5" << 7001u << 3000u;
    // Handed on as written, the link would read "010" as octal 8.
    QTest::newRow("leading zeros") << "010.000.000.005"
                                   << "7001"
                                   << "3000" << false << "10.0.0.5" << 7001u << 3000u;
    QTest::newRow("lowest ports") << "0.0.0.0"
                                  << "1"
                                  << "1" << false << "0.0.0.0" << 1u << 1u;
    QTest::newRow("highest ports") << "255.255.255.255"
                                   << "65535"
                                   << "65535" << false << "255.255.255.255" << 65535u << 65535u;
    // A UDP port of 0, refused when TCP is off, passes with TCP on, and datagramPort() then
    // reports 1.
    QTest::newRow("tcp without udp port") << "192.168.1.10"
                                          << "7001"
                                          << "0" << true << "192.168.1.10" << 7001u << 1u;
}

void TestDialogForms::connectAccepts()
{
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, udpPort);
    QFETCH(bool, tcp);
    ConnectDeviceDialog dialog;
    dialog.addressEdit->setText(address);
    dialog.portEdit->setText(port);
    dialog.datagramPortEdit->setText(udpPort);
    dialog.tcpCheckBox->setChecked(tcp);
    dialog.show();
    // Enter in a field presses the default button, OK.
    QTest::keyClick(dialog.addressEdit, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QVERIFY(!PopupHelper::openPopup<QMessageBox>());
    QTEST(dialog.addressEdit->text(), "expectedAddress");
    QTEST(dialog.port(), "expectedPort");
    QTEST(dialog.datagramPort(), "expectedDatagramPort");
}

void TestDialogForms::connectRefuses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("says");
    addBadAddressRows(QStringLiteral("7001"));
    addBadPortRows(QStringLiteral("192.168.1.10"));
}

void TestDialogForms::connectRefuses()
{
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, says);
    ConnectDeviceDialog dialog;
    dialog.addressEdit->setText(address);
    dialog.portEdit->setText(port);
    // The field to blame is chosen with RecentDevice::dottedQuad. An address that gives a null
    // result means the warning names IP Address and focus returns there. Otherwise the address is
    // good, so the port must be the bad field.
    if (RecentDevice::dottedQuad(address).isNull())
        verifyRefusal(&dialog, QStringLiteral("IP Address"), says, dialog.addressEdit);
    else
        verifyRefusal(&dialog, QStringLiteral("Port"), says, dialog.portEdit);
    // Nothing typed is lost.
    QCOMPARE(dialog.addressEdit->text(), address);
    QCOMPARE(dialog.portEdit->text(), port);
}

void TestDialogForms::connectRefusesUdpPortUnlessTcp_data()
{
    // UDP values refused while TCP is off: 0, one past 65535, and nothing at all.
    QTest::addColumn<QString>("udpPort");
    QTest::newRow("no free port") << "0";
    QTest::newRow("above 65535") << "65536";
    QTest::newRow("empty") << "";
}

void TestDialogForms::connectRefusesUdpPortUnlessTcp()
{
    QFETCH(QString, udpPort);
    ConnectDeviceDialog dialog;
    // A valid address and the default port 7001 leave the UDP port as the only bad field.
    dialog.addressEdit->setText(QStringLiteral("192.168.1.10"));
    dialog.datagramPortEdit->setText(udpPort);
    // The field cannot be edited: the way out is the TCP box.
    verifyRefusal(&dialog, QStringLiteral("UDP Port"), QStringLiteral("Use TCP instead of UDP"),
                  dialog.tcpCheckBox);
    // Checking TCP lets the same form through without touching the UDP field, and the port
    // reported is then 1.
    dialog.tcpCheckBox->setChecked(true);
    QVERIFY(PopupHelper::clickButton(&dialog, QStringLiteral("OK")));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.datagramPort(), 1u);
}

void TestDialogForms::infoAppearance()
{
    DeviceInfoDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Device Information"));
    QCOMPARE(dialog.windowFlags() & ~Qt::WindowType_Mask, kTitleBarOnly);
    // Like the connect dialog, fixed in size, here at 340 by 155.
    QCOMPARE(dialog.minimumSize(), QSize(340, 155));
    QCOMPARE(dialog.maximumSize(), QSize(340, 155));
    QCOMPARE(labelTexts(&dialog), (QStringList{"Device Information", "Device Address",
                                               "Device Name", "Device Port", "Audio Levels"}));
    // All three edits start empty and editable, with Qt's default length limit of 32767 and no
    // validator. Any text can be typed, so bad input is caught only when the form is read or OK is
    // pressed.
    for (const QLineEdit* edit : {dialog.addressEdit, dialog.portEdit, dialog.nameEdit}) {
        QVERIFY(edit->text().isEmpty());
        QVERIFY(!edit->isReadOnly());
        QCOMPARE(edit->maxLength(), 32767);
        QVERIFY(!edit->validator());
    }
    // A fixed, non-editable list: index 0 is UDP and index 1 is TCP. knownDevice() maps index 1 to
    // audioLevelsTcp true.
    QVERIFY(!dialog.audioLevelsBox->isEditable());
    QCOMPARE(dialog.audioLevelsBox->count(), 2);
    QCOMPARE(dialog.audioLevelsBox->itemText(0), QStringLiteral("UDP"));
    QCOMPARE(dialog.audioLevelsBox->itemText(1), QStringLiteral("TCP"));
    QCOMPARE(dialog.audioLevelsBox->currentIndex(), 0);
    QVERIFY(qobject_cast<QPushButton*>(PopupHelper::findButton(&dialog, QStringLiteral("OK")))
                ->isDefault());
    verifyNothingClipped(&dialog);
    QCOMPARE(dialog.size(), QSize(340, 155));

    // Under another title and with a read-only address, the form must still fit without clipping.
    dialog.setWindowTitle(QStringLiteral("Edit Device"));
    dialog.addressEdit->setReadOnly(true);
    verifyNothingClipped(&dialog);
    QVERIFY(PopupHelper::clickButton(&dialog, QStringLiteral("Cancel")));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestDialogForms::infoKnownDevice_data()
{
    // Read-back without validation. A port that is not a whole positive number gives 0. Host
    // names, IPv6 and short forms such as "192.13" give a null address while the port is still
    // read.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("audioLevels");
    QTest::addColumn<QString>("expectedAddress"); // empty: a null address
    QTest::addColumn<int>("expectedPort");
    QTest::newRow("udp") << "192.168.1.10"
                         << "7001"
                         << "Studio A" << 0 << "192.168.1.10" << 7001;
    QTest::newRow("tcp, empty name") << "10.0.0.5"
                                     << "10000"
                                     << "" << 1 << "10.0.0.5" << 10000;
    QTest::newRow("name kept as typed") << "10.0.0.5"
                                        << "7001"
                                        << "  <i>Van</i> " << 0 << "10.0.0.5" << 7001;
    QTest::newRow("port with letter") << "10.0.0.5"
                                      << "7001x"
                                      << "" << 0 << "10.0.0.5" << 0;
    QTest::newRow("empty port") << "10.0.0.5"
                                << ""
                                << "" << 0 << "10.0.0.5" << 0;
    QTest::newRow("port 0") << "10.0.0.5"
                            << "0"
                            << "" << 0 << "10.0.0.5" << 0;
    QTest::newRow("host name") << "localhost"
                               << "7001"
                               << "" << 0 << "" << 7001;
    // The link opens IPv4 only: an IPv6 device could be stored but never reached.
    QTest::newRow("IPv6") << "fe80::1"
                          << "7001"
                          << "" << 0 << "" << 7001;
    QTest::newRow("short form") << "192.13"
                                << "7001"
                                << "" << 0 << "" << 7001;
}

void TestDialogForms::infoKnownDevice()
{
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, name);
    QFETCH(int, audioLevels);
    QFETCH(QString, expectedAddress);
    QFETCH(int, expectedPort);
    DeviceInfoDialog dialog;
    dialog.addressEdit->setText(address);
    dialog.portEdit->setText(port);
    dialog.nameEdit->setText(name);
    dialog.audioLevelsBox->setCurrentIndex(audioLevels);
    // knownDevice() is read without showing the form or pressing OK. The name is compared to the
    // input exactly.
    const KnownDevice device = dialog.knownDevice();
    QCOMPARE(device.address.isNull(), expectedAddress.isEmpty());
    if (!expectedAddress.isEmpty())
        QCOMPARE(device.address, QHostAddress(expectedAddress));
    QCOMPARE(device.port, expectedPort);
    QCOMPARE(device.name, name);
    QCOMPARE(device.audioLevelsTcp, audioLevels == 1);
}

void TestDialogForms::infoSetKnownDevice()
{
    DeviceInfoDialog dialog;
    KnownDevice device;
    device.address = QHostAddress(QStringLiteral("192.168.1.9"));
    device.port = 7005;
    device.name = QStringLiteral("Van");
    device.audioLevelsTcp = true;
    // Filling the form: the address and port become text, and audioLevelsTcp true selects index 1.
    dialog.setKnownDevice(device);
    QCOMPARE(dialog.addressEdit->text(), QStringLiteral("192.168.1.9"));
    QCOMPARE(dialog.portEdit->text(), QStringLiteral("7005"));
    QCOMPARE(dialog.nameEdit->text(), QStringLiteral("Van"));
    QCOMPARE(dialog.audioLevelsBox->currentIndex(), 1);

    // A device without a usable port or address changes nothing.
    KnownDevice portless = device;
    // Two devices that must be ignored: one with a valid address but port 0, and one with a null
    // address and a new name "Other". After both calls, the fields still show the first device.
    portless.address = QHostAddress(QStringLiteral("10.0.0.1"));
    portless.port = 0;
    dialog.setKnownDevice(portless);
    KnownDevice addressless = device;
    addressless.address = QHostAddress();
    addressless.name = QStringLiteral("Other");
    dialog.setKnownDevice(addressless);
    QCOMPARE(dialog.addressEdit->text(), QStringLiteral("192.168.1.9"));
    QCOMPARE(dialog.nameEdit->text(), QStringLiteral("Van"));

    // Read back, the device is the same.
    const KnownDevice back = dialog.knownDevice();
    QCOMPARE(back.address, device.address);
    QCOMPARE(back.port, device.port);
    QCOMPARE(back.name, device.name);
    QCOMPARE(back.audioLevelsTcp, device.audioLevelsTcp);
}

void TestDialogForms::infoRefuses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("says");
    addBadAddressRows(QStringLiteral("7001"));
    addBadPortRows(QStringLiteral("192.168.1.10"));
}

void TestDialogForms::infoRefuses()
{
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, says);
    DeviceInfoDialog dialog;
    // A non-default title makes verifyRefusal's title comparison meaningful: the warning must copy
    // whatever the form is called.
    dialog.setWindowTitle(QStringLiteral("Add Device"));
    dialog.addressEdit->setText(address);
    dialog.portEdit->setText(port);
    if (RecentDevice::dottedQuad(address).isNull())
        verifyRefusal(&dialog, QStringLiteral("Device Address"), says, dialog.addressEdit);
    else
        verifyRefusal(&dialog, QStringLiteral("Device Port"), says, dialog.portEdit);
    QCOMPARE(dialog.addressEdit->text(), address);
    QCOMPARE(dialog.portEdit->text(), port);
}

void TestDialogForms::aboutBox_data()
{
    // The folders the program keeps its files in: the logs in their own
    // folder unless it is the configuration's "logs".
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<QString>("logs");
    // One row keeps the logs inside the configuration folder, one puts them elsewhere, and one has
    // a path too wide for the box. The wide path includes '<', '>', '&' and a space, so the link
    // must escape markup and may elide.
    QTest::newRow("beside the program") << "/opt/MyBrindlemorLE"
                                        << "/opt/MyBrindlemorLE/logs";
    QTest::newRow("in the user's folders") << "/home/operator/.config/MyBrindlemorLE"
                                           << "/home/operator/.local/share/MyBrindlemorLE/logs";
    QTest::newRow("a path wider than the box, with markup and a space")
        << "/media/operator/Field Kit <2024> & spares/very long folder name for the codec "
           "remote/My Brindlemor"
        << "/media/operator/Field Kit <2024> & spares/very long folder name for the codec "
           "remote/My Brindlemor/logs";
}

void TestDialogForms::aboutBox()
{
    QFETCH(QString, configuration);
    QFETCH(QString, logs);
    // The configuration path is the folder plus the file name. logsBesideConfiguration() then
    // decides whether the box shows one folder link or two.
    const ConfigurationFolders folders{configuration + QStringLiteral("/MyBrindlemorLE.xml"), logs};
    BrindlemorDialog about(folders);
    QCOMPARE(about.windowTitle(), QStringLiteral("About My Brindlemor (Local Edition)"));
    QCOMPARE(about.windowFlags() & ~Qt::WindowType_Mask, kTitleBarOnly);
    QCOMPARE(about.minimumSize(), QSize(350, 272));
    QCOMPARE(about.maximumSize(), QSize(350, 272));
    // The box has no buttons at all; Escape, checked at the end, is the way out.
    QVERIFY(about.findChildren<QAbstractButton*>().isEmpty());
    QVERIFY(about.findChildren<QDialogButtonBox*>().isEmpty());

    QStringList linked = {configuration};
    if (!folders.logsBesideConfiguration())
        linked << logs;
    const QList<QLabel*> labels = about.findChildren<QLabel*>();
    // Three fixed labels (logo, version line, description) plus one per link: 4 when the logs sit
    // beside the configuration, 5 otherwise.
    QCOMPARE(labels.size(), 3 + linked.size());
    QVERIFY(labels.at(0)->text().isEmpty()); // the logo
    const QPixmap logo = labels.at(0)->pixmap(Qt::ReturnByValue);
    QVERIFY(!logo.isNull());
    // The logo must be shown at the resource image's own size, not scaled.
    QCOMPARE(logo.size(), QImage(QStringLiteral(":/images/MyBrindlemorLE.png")).size());
    // The program's mark, not a second title: it holds no row of text width.
    QCOMPARE(logo.width(), logo.height());
    QCOMPARE(labels.at(1)->text(),
             QStringLiteral("My Brindlemor (Local Edition) - Version 1.01.04.0"));
    QCOMPARE(labels.at(2)->text(), QStringLiteral("Remote control for Brindlemor audio codecs"));
    QCOMPARE(labels.at(2)->textFormat(), Qt::PlainText);
    // Every label after the logo has text, is bold and is centred horizontally.
    for (int i = 1; i < labels.size(); ++i) {
        QVERIFY(!labels.at(i)->text().isEmpty());
        QCOMPARE(labels.at(i)->font().weight(), int(QFont::Bold));
        QVERIFY(labels.at(i)->alignment() & Qt::AlignHCenter);
    }
    verifyNothingClipped(&about);

    // Each link names its folder (whole in the tool tip) and opens it.
    for (int i = 0; i < linked.size(); ++i) {
        // Link labels follow the three fixed ones, in the order of linked: configuration first,
        // then logs.
        QLabel* link = labels.at(3 + i);
        QVERIFY(link->openExternalLinks());
        QCOMPARE(link->toolTip(), linked.at(i));
        // The label's HTML is parsed to get what is actually shown. That must be the whole path or
        // a shortened one containing an ellipsis (U+2026), and it must fit the label's width. The
        // tool tip always keeps the whole path.
        QTextDocument shown;
        shown.setHtml(link->text());
        const QString text = shown.toPlainText();
        QVERIFY2(text == linked.at(i) || text.contains(QChar(0x2026)), qPrintable(text));
        QVERIFY(link->fontMetrics().horizontalAdvance(text) <= link->width());

        // A fresh handler per link, so each click's URLs are checked alone. A click at the label's
        // centre must open exactly that folder as a local-file URL.
        OpenedUrls opened;
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->rect().center());
        QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(linked.at(i))});
    }

    // Escape closes the box and leaves it Rejected.
    QTest::keyClick(&about, Qt::Key_Escape);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Rejected));
}

// QTEST_MAIN supplies main(), builds the application and runs every private slot. The moc include
// is needed because both Q_OBJECT classes are declared in this .cpp.
QTEST_MAIN(TestDialogForms)
#include "tst_dialogforms.moc"

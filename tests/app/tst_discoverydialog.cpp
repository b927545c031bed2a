// The discovery dialog with answers from test devices on loopback.
#include "AppProbes.h"
#include "Configuration.h"
#include "DeviceInfoDialog.h"
#include "DialogDriver.h"
#include "PopupHelper.h"
#include "QStandardItemEx.h"
#include "VastrelDiscovery.h"
#include "VastrelDiscoveryDialog.h"
#include "VastrelDiscoveryView.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

using namespace DialogDriver;

namespace {

using AppProbes::rowTexts;

// A device on loopback: any address of 127/8 is local on Linux, so each
// answers from an address of its own.
struct TestDevice
{
    // Port 0 lets the system choose; init checks bound for all three devices.
    explicit TestDevice(const char* address)
    {
        bound = socket.bind(QHostAddress(QString::fromLatin1(address)), 0);
    }
    bool answer(quint16 port, const QByteArray& fields)
    {
        const QByteArray datagram = "KwelDiscoveryResponse;device:brindlemor;" + fields;
        return socket.writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), port) ==
               datagram.size();
    }
    QUdpSocket socket;
    bool bound = false;
};

// Display text of column 0 in the model's row order, which after sorting is the order shown.
QStringList column0(const QAbstractItemModel* model)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, 0).data().toString();
    return texts;
}

// Every fixture device is stored with port 7002.
KnownDevice known(const char* address, const char* name)
{
    KnownDevice device;
    device.address = QHostAddress(QString::fromLatin1(address));
    device.port = 7002;
    device.name = QString::fromLatin1(name);
    return device;
}

} // namespace

// Each test builds a fresh configuration file, peer, discovery and dialog in init; the dialog
// learns of discovery only through setDiscovery.
class TestDiscoveryDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void appearance();
    void rowsFromAnswers();
    void addressesSortAsNumbers_data();
    void addressesSortAsNumbers();
    void tableSortsAddressesAsNumbers();
    void contextMenu_data();
    void contextMenu();
    void addsToManagedDevices();
    void doubleClickChooses();
    void refreshAsksAgain();
    void onlyTheAddressShowsTheChoice();
    void lettingGoClosesTheSockets();

private:
    void writeFile(const QList<KnownDevice>& devices);
    void answer(TestDevice& device, const QByteArray& fields);
    void showWithDevices(VastrelDiscoveryDialog& dialog, int rows);
    QPoint rowPoint(int row, int column = 1) const;
    // Looks the table up by type on each call, so it follows whichever dialog is current.
    VastrelDiscoveryView* view() const { return dialog->findChild<VastrelDiscoveryView*>(); }

    QScopedPointer<QTemporaryDir> folder;
    QString path;
    QScopedPointer<QUdpSocket> peer; // where requests arrive
    QScopedPointer<VastrelDiscovery> discovery;
    QScopedPointer<VastrelDiscoveryDialog> dialog;
    TestDevice* devices[3] = {};
};

void TestDiscoveryDialog::init()
{
    folder.reset(new QTemporaryDir);
    path = folder->filePath(QStringLiteral("MyBrindlemorLE.xml"));
    writeFile({known("127.0.0.9", "Studio A"), known("127.0.0.2", "")});
    peer.reset(new QUdpSocket);
    QVERIFY(peer->bind(QHostAddress(QHostAddress::LocalHost), 0));
    VastrelDiscovery::Endpoints endpoints;
    endpoints.localAddresses = {QHostAddress(QHostAddress::LocalHost)};
    endpoints.localPort = 0;
    endpoints.requestAddress = QHostAddress(QHostAddress::LocalHost);
    endpoints.requestPort = peer->localPort();
    discovery.reset(new VastrelDiscovery(endpoints, nullptr));
    QVERIFY(discovery->localPort() != 0);
    dialog.reset(new VastrelDiscoveryDialog(path));
    devices[0] = new TestDevice("127.0.0.10");
    devices[1] = new TestDevice("127.0.0.9");
    devices[2] = new TestDevice("127.0.0.2");
    for (TestDevice* device : devices)
        QVERIFY(device->bound);
}

void TestDiscoveryDialog::cleanup()
{
    // The dialog is deleted while discovery still exists, the case in which it closes discovery's
    // sockets.
    dialog.reset();
    discovery.reset();
    peer.reset();
    for (TestDevice*& device : devices) {
        delete device;
        device = nullptr;
    }
}

void TestDiscoveryDialog::writeFile(const QList<KnownDevice>& known)
{
    Configuration configuration(path);
    // The add dialog offers this 7010 for a device not yet in the file.
    configuration.defaultPort = 7010;
    for (const KnownDevice& device : known)
        configuration.knownDevices.insert(device.address.toString(), device);
    QVERIFY(configuration.writeConfiguration());
}

void TestDiscoveryDialog::answer(TestDevice& device, const QByteArray& fields)
{
    // Answers go to the port discovery bound, not to the request port.
    QVERIFY(device.answer(discovery->localPort(), fields));
}

// The three devices answer; the table shows them once all are in.
void TestDiscoveryDialog::showWithDevices(VastrelDiscoveryDialog& shown, int rows)
{
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    // From here the dialog follows discovery; rowsFromAnswers shows this also sends a request.
    shown.setDiscovery(discovery.data());
    answer(*devices[0], "serialno:S10;hw_addr: 00:1a:2b:3c:4d:0a ;sw_version:1.02.00");
    answer(*devices[1], "serialno:S9;hw_addr:00:1a:2b:3c:4d:09;sw_version:1.01.04");
    // The markup in this serial number is expected back verbatim in the table text.
    answer(*devices[2], "serialno:<b>S2</b>;sw_version:0.98");
    // Answers arrive through the event loop, so QTRY waits for the expected row count.
    QTRY_COMPARE(view()->model()->rowCount(), rows);
}

QPoint TestDiscoveryDialog::rowPoint(int row, int column) const
{
    // Column 1 is the device name by default; the point is the cell centre in viewport
    // coordinates, as the mouse and context-menu events on the viewport expect.
    return view()->visualRect(view()->model()->index(row, column)).center();
}

void TestDiscoveryDialog::appearance()
{
    QCOMPARE(dialog->windowTitle(), QStringLiteral("KWEL Device Discovery"));
    // Masking out the window type leaves the hints alone: title, system menu and close button,
    // with no minimize or maximize.
    QCOMPARE(dialog->windowFlags() & ~Qt::WindowType_Mask,
             Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QCOMPARE(dialog->size(), QSize(750, 300));
    // A maximum width above 750 lets the dialog be stretched wider than it opens.
    QVERIFY(dialog->maximumWidth() > 750);
    QVERIFY(view());
    QStringList headers;
    for (int column = 0; column < view()->model()->columnCount(); ++column)
        headers << view()->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"IP Address", "Device Name", "Serial Number", "MAC Address",
                                   "Firmware"}));
    const QHeaderView* header = view()->horizontalHeader();
    // Only the first four widths are fixed; the Firmware column takes what is left, checked at the
    // end.
    QCOMPARE((QList<int>{header->sectionSize(0), header->sectionSize(1), header->sectionSize(2),
                         header->sectionSize(3)}),
             (QList<int>{130, 230, 140, 150}));
    QCOMPARE(header->sortIndicatorSection(), 0);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QVERIFY(view()->isSortingEnabled());
    QVERIFY(view()->verticalHeader()->isHidden());
    // Rows are 19 pixels high, with the row numbers hidden.
    QCOMPARE(view()->verticalHeader()->defaultSectionSize(), 19);
    QCOMPARE(view()->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(view()->selectionMode(), QAbstractItemView::SingleSelection);

    bool refreshAction = false;
    // Looks among the dialog's own actions for one on the platform's Refresh key, which
    // refreshAsksAgain then presses.
    for (const QAction* action : dialog->actions())
        refreshAction |= action->shortcut() == QKeySequence(QKeySequence::Refresh);
    QVERIFY(refreshAction);

    // The last section fills the rest, without a scroll bar.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    // The layout is final only once shown, so the header length is compared with the viewport
    // width here.
    QCOMPARE(header->length(), view()->viewport()->width());
    QCOMPARE(view()->horizontalScrollBar()->maximum(), 0);
}

void TestDiscoveryDialog::rowsFromAnswers()
{
    dialog->show();
    // Attaching discovery sends a request, which the peer receives before any answer is sent.
    dialog->setDiscovery(discovery.data());
    QTRY_VERIFY(peer->hasPendingDatagrams());
    QCOMPARE(peer->receiveDatagram().data(), QByteArray("KwelDiscoveryRequest;"));
    // No answer yet, so no rows.
    QCOMPARE(view()->model()->rowCount(), 0);

    answer(*devices[0], "serialno:S10;hw_addr: 00:1a:2b:3c:4d:0a ;sw_version:1.02.00");
    QTRY_COMPARE(view()->model()->rowCount(), 1);
    answer(*devices[1], "serialno:S9;hw_addr:00:1a:2b:3c:4d:09;sw_version:1.01.04");
    answer(*devices[2], "serialno:<b>S2</b>;sw_version:0.98");
    QTRY_COMPARE(view()->model()->rowCount(), 3);
    // Numeric order, a known device's name, device text as it came.
    QCOMPARE(rowTexts(view()->model()),
             (QStringList{"127.0.0.2|Brindlemor|<b>S2</b>|00:00:00:00:00:00|0.98",
                          "127.0.0.9|Studio A|S9|00:1A:2B:3C:4D:09|1.01.04",
                          "127.0.0.10|Brindlemor|S10|00:1A:2B:3C:4D:0A|1.02.00"}));

    QHeaderView* header = view()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(0) + 20, header->height() / 2));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(column0(view()->model()), (QStringList{"127.0.0.10", "127.0.0.9", "127.0.0.2"}));
}

void TestDiscoveryDialog::addressesSortAsNumbers_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("less");
    QTest::newRow("9 before 10") << QString("192.168.1.9") << QString("192.168.1.10") << true;
    QTest::newRow("10 after 9") << QString("192.168.1.10") << QString("192.168.1.9") << false;
    QTest::newRow("first byte counts most")
        << QString("9.255.255.255") << QString("10.0.0.0") << true;
    QTest::newRow("equal") << QString("10.0.0.1") << QString("10.0.0.1") << false;
    QTest::newRow("other not an address counts 0")
        << QString("0.0.0.0") << QString("name") << false;
    // When neither side is an address, plain text order applies.
    QTest::newRow("texts compare as texts") << QString("alpha") << QString("beta") << true;
}

void TestDiscoveryDialog::addressesSortAsNumbers()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(bool, less);
    const QStandardItemEx a(left);
    const QStandardItemEx b(right);
    QCOMPARE(a < b, less);
}

void TestDiscoveryDialog::tableSortsAddressesAsNumbers()
{
    // Whatever order the map had.
    QMap<QString, VastrelDiscovery::DeviceInfo> shown;
    for (const char* address : {"192.168.1.10", "192.168.1.9", "10.0.0.77", "192.168.1.2"}) {
        VastrelDiscovery::DeviceInfo device;
        device.address = QString::fromLatin1(address);
        shown.insert(device.address, device);
    }
    VastrelDiscoveryView table;
    table.setDevices(shown);
    QCOMPARE(column0(table.model()),
             (QStringList{"10.0.0.77", "192.168.1.2", "192.168.1.9", "192.168.1.10"}));
    // An empty map clears every row.
    table.setDevices({});
    QCOMPARE(table.model()->rowCount(), 0);
}

void TestDiscoveryDialog::contextMenu_data()
{
    QTest::addColumn<int>("row"); // -1: below the rows
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("selected");
    QTest::newRow("device not yet known")
        << 2 << QStringList{"Refresh View", "", "Add to Managed Devices"} << "127.0.0.10";
    QTest::newRow("known device") << 1 << QStringList{"Refresh View"} << "127.0.0.9";
    QTest::newRow("known device without a name") << 0 << QStringList{"Refresh View"} << "127.0.0.2";
    QTest::newRow("empty area") << -1 << QStringList{"Refresh View"} << "";
}

void TestDiscoveryDialog::contextMenu()
{
    QFETCH(int, row);
    QFETCH(QStringList, entries);
    QFETCH(QString, selected);
    showWithDevices(*dialog, 3);
    // Row -1 aims 10 pixels above the viewport's bottom, below the three rows.
    const QPoint at = row < 0 ? QPoint(50, view()->viewport()->height() - 10) : rowPoint(row);

    QStringList shown;
    // whenMenu runs the callback once the menu appears; ran reports whether it did.
    const auto ran = whenMenu([&shown](QMenu* menu) {
        for (const QAction* action : menu->actions())
            shown << action->text();
        QCOMPARE(menu->actions().first()->shortcut(), QKeySequence(QKeySequence::Refresh));
        // Closing the menu hands control back to the test.
        menu->close();
    });
    // Sent directly to the viewport so the menu opens at the row's point without moving the mouse.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view()->viewport(), &event);
    QVERIFY(*ran);
    QCOMPARE(shown, entries);
    // A right click also chooses the row's device, and on empty space leaves the choice empty.
    QCOMPARE(dialog->selectedDevice.address, selected);
    // Opening the menu does not close the dialog.
    QVERIFY(dialog->isVisible());
}

void TestDiscoveryDialog::addsToManagedDevices()
{
    showWithDevices(*dialog, 3);
    QStringList seen;
    // Armed before the menu opens: choosing the entry opens the modal add dialog, which this
    // callback reads, fills and accepts.
    const auto added = whenModal<DeviceInfoDialog>([&seen](DeviceInfoDialog* info) {
        seen << info->windowTitle() << info->addressEdit->text() << info->portEdit->text()
             << info->nameEdit->text()
             << (info->addressEdit->isReadOnly() ? "read-only" : "editable");
        info->nameEdit->setText(QStringLiteral("Van"));
        info->audioLevelsBox->setCurrentIndex(1);
        // audioLevelsBox index 1 is stored as audioLevelsTcp true, checked below.
        QVERIFY(PopupHelper::clickButton(info, QStringLiteral("OK")));
    });
    // The last action is Add to Managed Devices, activated with Return.
    const auto chosen = whenMenu([](QMenu* menu) {
        menu->setActiveAction(menu->actions().last());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    const QPoint at = rowPoint(2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view()->viewport(), &event);
    QTRY_VERIFY(*chosen && *added);
    // Title Add Device, the device's address, the file's default port, an empty name, and an
    // address that cannot be edited.
    QCOMPARE(seen, (QStringList{"Add Device", "127.0.0.10", "7010", "", "read-only"}));

    Configuration file(path);
    QVERIFY(file.readConfiguration());
    const KnownDevice stored = file.knownDevices.value(QStringLiteral("127.0.0.10"));
    QCOMPARE(stored.name, QStringLiteral("Van"));
    QCOMPARE(stored.port, 7010);
    QVERIFY(stored.audioLevelsTcp);
    // The two devices from init plus the new one.
    QCOMPARE(file.knownDevices.size(), 3);
    // The name column shows the new name without a refresh.
    QCOMPARE(view()->model()->index(2, 1).data().toString(), QStringLiteral("Van"));

    // A device that is known by now opens no dialog.
    const QByteArray before = [this] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Watches for a DeviceInfoDialog becoming the active modal widget and rejects it if one does;
    // opened stays false when none shows.
    const auto opened = whenShown<DeviceInfoDialog>(
        [] { return qobject_cast<DeviceInfoDialog*>(QApplication::activeModalWidget()); },
        [](DeviceInfoDialog* info) { info->reject(); }, 200);
    QMetaObject::invokeMethod(dialog.data(), "addDeviceClicked");
    QVERIFY(!*opened);
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
}

void TestDiscoveryDialog::doubleClickChooses()
{
    showWithDevices(*dialog, 3);
    // Below the rows, nothing is chosen.
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(50, view()->viewport()->height() - 10));
    QVERIFY(dialog->isVisible());
    // A row whose device discovery no longer holds chooses nothing.
    discovery->devices.remove(QStringLiteral("127.0.0.10"));
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(2));
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->selectedDevice.address.isEmpty());

    // Column 3 is the MAC address: a double click on any cell of a row chooses its device.
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(1, 3));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->selectedDevice.address, QStringLiteral("127.0.0.9"));
    // The chosen details come from discovery's entry, serial S9.
    QCOMPARE(dialog->selectedDevice.serialNumber, QStringLiteral("S9"));
    // Choosing leaves the entry in discovery.
    QVERIFY(discovery->devices.contains(QStringLiteral("127.0.0.9")));
}

void TestDiscoveryDialog::refreshAsksAgain()
{
    showWithDevices(*dialog, 3);
    // Drains the first request so the next one seen comes from the refresh.
    QTRY_VERIFY(peer->hasPendingDatagrams());
    peer->receiveDatagram();
    // The name given meanwhile shows after the refresh.
    writeFile({known("127.0.0.10", "Renamed")});

    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog.data()));
    // The dialog is made active first so the refresh key reaches it.
    QTest::keySequence(dialog.data(), QKeySequence(QKeySequence::Refresh));
    // The table empties at once, before the new request is answered.
    QCOMPARE(view()->model()->rowCount(), 0);
    QTRY_VERIFY(peer->hasPendingDatagrams());
    QCOMPARE(peer->receiveDatagram().data(), QByteArray("KwelDiscoveryRequest;"));

    answer(*devices[0], "serialno:S10");
    QTRY_COMPARE(view()->model()->rowCount(), 1);
    // The new name Renamed shows, so the file is read again on refresh.
    QCOMPARE(rowTexts(view()->model()), QStringList{"127.0.0.10|Renamed|S10|00:00:00:00:00:00|"});
}

void TestDiscoveryDialog::onlyTheAddressShowsTheChoice()
{
    showWithDevices(*dialog, 3);
    // A click on the name cell selects row 1, 127.0.0.9.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(1));
    // The viewport is grabbed as an image to read the painted colours.
    const QImage image = view()->viewport()->grab().toImage();
    const QRect address = view()->visualRect(view()->model()->index(1, 0));
    const QRect name = view()->visualRect(view()->model()->index(1, 1));
    const QRect other = view()->visualRect(view()->model()->index(0, 0));
    // Sampled one pixel right and two down from each cell's corner: the selected row's address
    // cell has its own colour, while its name cell and the other row's address stay white.
    QCOMPARE(image.pixelColor(address.left() + 1, address.top() + 2), QColor(239, 228, 176));
    QCOMPARE(image.pixelColor(name.left() + 1, name.top() + 2), QColor(Qt::white));
    QCOMPARE(image.pixelColor(other.left() + 1, other.top() + 2), QColor(Qt::white));
}

void TestDiscoveryDialog::lettingGoClosesTheSockets()
{
    dialog->setDiscovery(discovery.data());
    // Attaching the dialog leaves discovery with open sockets.
    QVERIFY(!discovery->sockets.isEmpty());
    dialog.reset();
    // Deleting the dialog closes discovery's sockets while discovery itself remains.
    QVERIFY(discovery->sockets.isEmpty());

    // A discovery object that went first leaves nothing dangling.
    dialog.reset(new VastrelDiscoveryDialog(path));
    // Default Endpoints; this discovery is deleted before the dialog, so the dialog is left
    // holding one that is already gone.
    auto* shortLived = new VastrelDiscovery(VastrelDiscovery::Endpoints(), nullptr);
    dialog->setDiscovery(shortLived);
    delete shortLived;
    // Deleting the dialog must not touch the discovery deleted above.
    dialog.reset();
}

// QTEST_MAIN creates the application object the dialogs need.
QTEST_MAIN(TestDiscoveryDialog)
#include "tst_discoverydialog.moc"

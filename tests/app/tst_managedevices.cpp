// The manage-devices dialog against a real configuration file: every change
// is in the file at once, and bad input never reaches it.
#include "AppProbes.h"
#include "Configuration.h"
#include "DeviceInfoDialog.h"
#include "DialogDriver.h"
#include "ManageDevicesDialog.h"
#include "ManageDevicesView.h"
#include "PopupHelper.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace DialogDriver;

namespace {

using AppProbes::rowTexts;

// Builds a KnownDevice from Latin-1 text; the name defaults to empty and audio levels to UDP.
KnownDevice known(const char* address, int port, const char* name = "", bool tcp = false)
{
    KnownDevice device;
    device.address = QHostAddress(QString::fromLatin1(address));
    device.port = port;
    device.name = QString::fromLatin1(name);
    device.audioLevelsTcp = tcp;
    return device;
}

// What the device dialog shows: its title, the fields, and whether the
// address may be changed.
QStringList shownFields(const DeviceInfoDialog* info)
{
    // Six entries in a fixed order, so one QCOMPARE checks title, fields and address mode
    // together.
    return {info->windowTitle(),
            info->addressEdit->text(),
            info->portEdit->text(),
            info->nameEdit->text(),
            info->audioLevelsBox->currentText(),
            info->addressEdit->isReadOnly() ? "read-only" : "editable"};
}

// The known devices as the file holds them now.
QStringList fileDevices(const QString& path)
{
    // A fresh Configuration reads the file on every call, so the result reflects what is on disk;
    // a failed read gives the single row "unreadable", which no expected list contains.
    Configuration configuration(path);
    if (!configuration.readConfiguration())
        return {QStringLiteral("unreadable")};
    QStringList rows;
    for (auto it = configuration.knownDevices.cbegin(); it != configuration.knownDevices.cend();
         ++it) {
        // Each row is address|name|port|TCP or UDP, the same layout the table rows are compared
        // in.
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(it.key(), it->name, QString::number(it->port),
                         it->audioLevelsTcp ? QStringLiteral("TCP") : QStringLiteral("UDP"));
    }
    return rows;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the bytes "missing", so before-and-after comparisons
    // still work when no file exists.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

// The leftmost column of the area that holds a dark (text) pixel; -1 if none.
int firstDarkColumn(const QImage& image, const QRect& area)
{
    // Scans column by column from the left, so the first hit is the leftmost dark column; a grey
    // level below 100 counts as dark.
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < 100)
                return x - area.left();
        }
    }
    return -1;
}

} // namespace

// init gives each test a new temporary folder and the path of a configuration file not yet
// written; each test writes the file it needs through writeFile.
class TestManageDevices : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void appearance();
    void listsInKeyOrderAndSortsByText();
    void addsAndWrites();
    void addingAKnownAddressReplacesIt();
    void addRefusesBadInput_data();
    void addRefusesBadInput();
    void editsAndWrites();
    void editRefusesBadPort_data();
    void editRefusesBadPort();
    void deleteAsksFirst();
    void connectHandsBackTheAddress();
    void chosenRowIsShaded();
    void failedWriteIsSaid();

private:
    void writeFile(const QList<KnownDevice>& devices, int defaultPort = 7001);
    ManageDevicesView* viewOf(ManageDevicesDialog& dialog);
    void clickRow(ManageDevicesDialog& dialog, int row);
    void verifyRowButtons(ManageDevicesDialog& dialog, bool enabled);

    // Replaced in init; the old folder is deleted with its file.
    QScopedPointer<QTemporaryDir> folder;
    QString path;
};

void TestManageDevices::init()
{
    folder.reset(new QTemporaryDir);
    QVERIFY(folder->isValid());
    path = folder->filePath(QStringLiteral("MyBrindlemorLE.xml"));
}

void TestManageDevices::writeFile(const QList<KnownDevice>& devices, int defaultPort)
{
    Configuration configuration(path);
    // defaultPort is the port the Add dialog starts with; addsAndWrites passes 7010 to see it
    // there.
    configuration.defaultPort = defaultPort;
    for (const KnownDevice& device : devices)
        configuration.knownDevices.insert(device.address.toString(), device);
    QVERIFY(configuration.writeConfiguration());
}

ManageDevicesView* TestManageDevices::viewOf(ManageDevicesDialog& dialog)
{
    return dialog.findChild<ManageDevicesView*>();
}

void TestManageDevices::clickRow(ManageDevicesDialog& dialog, int row)
{
    // visualRect gives real cell geometry only once the view is shown, so a hidden dialog is shown
    // first.
    if (!dialog.isVisible()) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
    ManageDevicesView* view = viewOf(dialog);
    // Clicks the name column; with whole-row selection the row is chosen.
    const QRect cell = view->visualRect(view->model()->index(row, 1));
    // An empty rectangle means the row is not on screen, and the click would miss.
    QVERIFY(!cell.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

void TestManageDevices::verifyRowButtons(ManageDevicesDialog& dialog, bool enabled)
{
    // Add is enabled in every state; Delete, Edit... and Connect follow whether a row is chosen.
    QVERIFY(PopupHelper::findButton(&dialog, QStringLiteral("&Add"))->isEnabled());
    for (const char* text : {"&Delete", "&Edit...", "&Connect"})
        QCOMPARE(PopupHelper::findButton(&dialog, QString::fromLatin1(text))->isEnabled(), enabled);
}

void TestManageDevices::appearance()
{
    // No file at all: an empty list, and nothing written by looking.
    ManageDevicesDialog dialog(path);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Manage Known Devices"));
    // The window type is masked off and only the hint flags are compared: title, system menu and
    // close button, and no other hint.
    QCOMPARE(dialog.windowFlags() & ~Qt::WindowType_Mask,
             Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QCOMPARE(dialog.size(), QSize(620, 300));
    QVERIFY(dialog.maximumWidth() > 620); // the operator may resize it

    QStringList buttons;
    for (const QPushButton* b : dialog.findChildren<QPushButton*>())
        buttons << b->text();
    QCOMPARE(buttons, (QStringList{"&Add", "&Delete", "&Edit...", "&Connect"}));
    verifyRowButtons(dialog, false);

    ManageDevicesView* view = viewOf(dialog);
    QVERIFY(view);
    QCOMPARE(view->model()->rowCount(), 0);
    QStringList headers;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        headers << view->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"IP Adress", "Device Name", "Device Port", "Audio Levels"}));
    const QHeaderView* header = view->horizontalHeader();
    // The first three columns have the fixed widths 130, 230 and 130; the last stretches.
    QCOMPARE(header->sectionSize(0), 130);
    QCOMPARE(header->sectionSize(1), 230);
    QCOMPARE(header->sectionSize(2), 130);
    QVERIFY(header->stretchLastSection());
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), 0);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QVERIFY(view->isSortingEnabled());
    QVERIFY(!view->showGrid());
    QVERIFY(view->verticalHeader()->isHidden());
    // Rows are 19 px high even with the vertical header hidden.
    QCOMPARE(view->verticalHeader()->defaultSectionSize(), 19);
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(view->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);

    // The last column fills the rest, without a scroll bar.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(header->length(), view->viewport()->width());
}

void TestManageDevices::listsInKeyOrderAndSortsByText()
{
    writeFile({known("9.9.9.9", 10000), known("192.168.0.2", 7001, "Van", true),
               known("10.0.0.5", 7002, "Studio")});
    ManageDevicesDialog dialog(path);
    ManageDevicesView* view = viewOf(dialog);
    // Addresses as text: 10.0.0.5, then 192.168.0.2, then 9.9.9.9.
    QCOMPARE(rowTexts(view->model()),
             (QStringList{"10.0.0.5|Studio|7002|UDP", "192.168.0.2|Van|7001|TCP",
                          "9.9.9.9||10000|UDP"}));

    // A click on "Device Port" sorts by it; ports sort as text, 10000 first.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QHeaderView* header = view->horizontalHeader();
    // The click lands 20 px into the Device Port section, halfway down the header.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(2) + 20, header->height() / 2));
    QCOMPARE(header->sortIndicatorSection(), 2);
    QStringList byPort{"9.9.9.9||10000|UDP", "192.168.0.2|Van|7001|TCP",
                       "10.0.0.5|Studio|7002|UDP"};
    // The direction of the first click is not fixed here, so the expected list is reversed when
    // the indicator shows descending.
    if (header->sortIndicatorOrder() == Qt::DescendingOrder)
        std::reverse(byPort.begin(), byPort.end());
    QCOMPARE(rowTexts(view->model()), byPort);

    // A rebuilt table keeps the order the header shows.
    view->sortByColumn(2, Qt::DescendingOrder);
    // Descending by port text, "8000" > "7002" > "7001" > "10000", which puts the new row first in
    // the expected order.
    const auto ran = whenModal<DeviceInfoDialog>([](DeviceInfoDialog* info) {
        info->addressEdit->setText(QStringLiteral("172.16.0.1"));
        info->portEdit->setText(QStringLiteral("8000"));
        QVERIFY(PopupHelper::clickButton(info, QStringLiteral("OK")));
    });
    QVERIFY(PopupHelper::clickButton(&dialog, QStringLiteral("&Add")));
    QVERIFY(*ran);
    QCOMPARE(rowTexts(view->model()),
             (QStringList{"172.16.0.1||8000|UDP", "10.0.0.5|Studio|7002|UDP",
                          "192.168.0.2|Van|7001|TCP", "9.9.9.9||10000|UDP"}));
}

void TestManageDevices::addsAndWrites()
{
    writeFile({known("10.0.0.5", 7002, "Studio")}, 7010);
    ManageDevicesDialog dialog(path);
    clickRow(dialog, 0);
    verifyRowButtons(dialog, true);

    QStringList seen;
    const auto ran = whenModal<DeviceInfoDialog>([&seen](DeviceInfoDialog* info) {
        seen << shownFields(info);
        info->addressEdit->setText(QStringLiteral("192.168.1.20"));
        info->nameEdit->setText(QStringLiteral("Van"));
        // Index 1 of the audio levels box is TCP, as the file then shows.
        info->audioLevelsBox->setCurrentIndex(1);
        QVERIFY(PopupHelper::clickButton(info, QStringLiteral("OK")));
    });
    QVERIFY(PopupHelper::clickButton(&dialog, QStringLiteral("&Add")));
    QVERIFY(*ran);
    // The port comes from the file's default, everything else starts empty.
    QCOMPARE(seen, (QStringList{"Add Device", "", "7010", "", "UDP", "editable"}));
    QCOMPARE(fileDevices(path),
             (QStringList{"10.0.0.5|Studio|7002|UDP", "192.168.1.20|Van|7010|TCP"}));
    QCOMPARE(rowTexts(viewOf(dialog)->model()),
             (QStringList{"10.0.0.5|Studio|7002|UDP", "192.168.1.20|Van|7010|TCP"}));
    // After a successful Add no row is chosen, so the row buttons are disabled again.
    verifyRowButtons(dialog, false);

    // Cancelled, nothing changes.
    const QByteArray before = fileBytes(path);
    const auto cancelled = whenModal<DeviceInfoDialog>([](DeviceInfoDialog* info) {
        info->addressEdit->setText(QStringLiteral("192.168.1.21"));
        QVERIFY(PopupHelper::clickButton(info, QStringLiteral("Cancel")));
    });
    QVERIFY(PopupHelper::clickButton(&dialog, QStringLiteral("&Add")));
    QVERIFY(*cancelled);
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(viewOf(dialog)->model()->rowCount(), 2);
}

void TestManageDevices::addingAKnownAddressReplacesIt()
{
    // Adding at a known address replaces the whole entry: name, port and audio levels, which fall
    // back to UDP although the old entry had TCP.
    writeFile({known("10.0.0.5", 7002, "Studio", true)});
    ManageDevicesDialog dialog(path);
    const auto ran = whenModal<DeviceInfoDialog>([](DeviceInfoDialog* info) {
        info->addressEdit->setText(QStringLiteral("10.0.0.5"));
        info->nameEdit->setText(QStringLiteral("Renamed"));
        info->portEdit->setText(QStringLiteral("7100"));
        QVERIFY(PopupHelper::clickButton(info, QStringLiteral("OK")));
    });
    QVERIFY(PopupHelper::clickButton(&dialog, QStringLiteral("&Add")));
    QVERIFY(*ran);
    QCOMPARE(fileDevices(path), QStringList{"10.0.0.5|Renamed|7100|UDP"});
    QCOMPARE(rowTexts(viewOf(dialog)->model()), QStringList{"10.0.0.5|Renamed|7100|UDP"});
}

void TestManageDevices::addRefusesBadInput_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("says");
    // Rows come from the shared DialogDriver helpers: bad addresses are paired with the good port
    // 7001, bad ports with a good address.
    addBadAddressRows(QStringLiteral("7001"));
    addBadPortRows(QStringLiteral("192.168.1.10"));
}

void TestManageDevices::addRefusesBadInput()
{
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, says);
    writeFile({known("10.0.0.5", 7002, "Studio")});
    const QByteArray before = fileBytes(path);
    ManageDevicesDialog dialog(path);
    dialog.show();

    QString message;
    bool stayedOpen = false;
    const auto ran = whenModal<DeviceInfoDialog>([&](DeviceInfoDialog* info) {
        info->addressEdit->setText(address);
        info->portEdit->setText(port);
        QVERIFY(PopupHelper::clickButton(info, QStringLiteral("OK")));
        // The error box opens while the device dialog is still modal, so a second driver is armed
        // from inside the first callback.
        whenModal<QMessageBox>([&, info](QMessageBox* box) {
            message = box->text();
            // Taken while the error box is up: the device dialog must still be visible and not yet
            // accepted.
            stayedOpen = info->isVisible() && info->result() != QDialog::Accepted;
            QVERIFY(PopupHelper::clickButton(box, QStringLiteral("OK")));
            // Rejecting the device dialog after the box lets the Add click return.
            info->reject();
        });
    });
    QVERIFY(PopupHelper::clickButton(&dialog, QStringLiteral("&Add")));
    QVERIFY(*ran);
    QVERIFY2(message.contains(says), qPrintable(message));
    QVERIFY(stayedOpen);
    // The file is byte for byte unchanged and the table still has its one row.
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(viewOf(dialog)->model()->rowCount(), 1);
}

void TestManageDevices::editsAndWrites()
{
    writeFile({known("10.0.0.5", 7002, "Studio"), known("192.168.0.2", 7001, "Van", true)});
    ManageDevicesDialog dialog(path);
    clickRow(dialog, 1);
    verifyRowButtons(dialog, true);

    QStringList seen;
    const auto ran = whenModal<DeviceInfoDialog>([&seen](DeviceInfoDialog* info) {
        seen << shownFields(info);
        info->nameEdit->setText(QStringLiteral("Outside broadcast van"));
        info->portEdit->setText(QStringLiteral("7005"));
        // Index 0 switches the audio levels back to UDP.
        info->audioLevelsBox->setCurrentIndex(0);
        QVERIFY(PopupHelper::clickButton(info, QStringLiteral("OK")));
    });
    QVERIFY(PopupHelper::clickButton(&dialog, QStringLiteral("&Edit...")));
    QVERIFY(*ran);
    // Edit shows the chosen row's values under the title Edit Device, with the address read-only.
    QCOMPARE(seen, (QStringList{"Edit Device", "192.168.0.2", "7001", "Van", "TCP", "read-only"}));
    QCOMPARE(fileDevices(path), (QStringList{"10.0.0.5|Studio|7002|UDP",
                                             "192.168.0.2|Outside broadcast van|7005|UDP"}));
    QCOMPARE(rowTexts(viewOf(dialog)->model()).at(1),
             QStringLiteral("192.168.0.2|Outside broadcast van|7005|UDP"));
    verifyRowButtons(dialog, false);

    // Without a chosen row the button does nothing.
    const QByteArray before = fileBytes(path);
    // Called by name through the meta-object because no row is chosen now; it must open no dialog
    // and write nothing.
    QMetaObject::invokeMethod(&dialog, "editButtonClicked");
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(fileBytes(path), before);
}

void TestManageDevices::editRefusesBadPort_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("says");
    // Only bad ports, paired with the written device's address, since the address cannot be
    // changed while editing.
    addBadPortRows(QStringLiteral("10.0.0.5"));
}

void TestManageDevices::editRefusesBadPort()
{
    QFETCH(QString, port);
    QFETCH(QString, says);
    writeFile({known("10.0.0.5", 7002, "Studio")});
    const QByteArray before = fileBytes(path);
    ManageDevicesDialog dialog(path);
    clickRow(dialog, 0);

    QString message;
    const auto ran = whenModal<DeviceInfoDialog>([&](DeviceInfoDialog* info) {
        info->nameEdit->setText(QStringLiteral("Changed"));
        info->portEdit->setText(port);
        QVERIFY(PopupHelper::clickButton(info, QStringLiteral("OK")));
        whenModal<QMessageBox>([&, info](QMessageBox* box) {
            message = box->text();
            QVERIFY(PopupHelper::clickButton(box, QStringLiteral("OK")));
            info->reject();
        });
    });
    QVERIFY(PopupHelper::clickButton(&dialog, QStringLiteral("&Edit...")));
    QVERIFY(*ran);
    // The message must start with "Device Port " and contain the expected words.
    QVERIFY2(message.startsWith(QStringLiteral("Device Port ")) && message.contains(says),
             qPrintable(message));
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(rowTexts(viewOf(dialog)->model()), QStringList{"10.0.0.5|Studio|7002|UDP"});
}

void TestManageDevices::deleteAsksFirst()
{
    writeFile({known("10.0.0.5", 7002, "Studio"), known("192.168.0.2", 7001, "Van", true)});
    ManageDevicesDialog dialog(path);
    const QByteArray before = fileBytes(path);

    QStringList seen;
    clickRow(dialog, 0);
    auto ran = whenModal<QMessageBox>([&seen](QMessageBox* box) {
        seen << box->windowTitle() << box->text();
        // Only Yes and Cancel are offered, and Cancel is the default.
        QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::Cancel);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Cancel));
        box->button(QMessageBox::Cancel)->click();
    });
    QVERIFY(PopupHelper::clickButton(&dialog, QStringLiteral("&Delete")));
    QVERIFY(*ran);
    QCOMPARE(seen, (QStringList{"Delete Device", "Are you sure?"}));
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(viewOf(dialog)->model()->rowCount(), 2);

    // A new driver for the second Delete; the row chosen by the first click is still chosen after
    // the cancel.
    ran = whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    QVERIFY(PopupHelper::clickButton(&dialog, QStringLiteral("&Delete")));
    QVERIFY(*ran);
    QCOMPARE(fileDevices(path), QStringList{"192.168.0.2|Van|7001|TCP"});
    QCOMPARE(rowTexts(viewOf(dialog)->model()), QStringList{"192.168.0.2|Van|7001|TCP"});
    verifyRowButtons(dialog, false);
}

void TestManageDevices::connectHandsBackTheAddress()
{
    writeFile({known("10.0.0.5", 7002, "Studio"), known("192.168.0.2", 7001, "Van", true)});
    {
        ManageDevicesDialog dialog(path);
        clickRow(dialog, 1);
        // Connect accepts the dialog and hands back the chosen row's address in selectedAddress.
        QVERIFY(PopupHelper::clickButton(&dialog, QStringLiteral("&Connect")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.selectedAddress, QStringLiteral("192.168.0.2"));
    }
    {
        ManageDevicesDialog dialog(path);
        clickRow(dialog, 1);
        // close() is queued so it runs inside exec(); closing gives Rejected and leaves
        // selectedAddress empty even with a row chosen.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.close(); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(dialog.selectedAddress.isEmpty());
    }
}

void TestManageDevices::chosenRowIsShaded()
{
    writeFile({known("10.0.0.5", 7002, "Studio"), known("192.168.0.2", 7001, "Van", true)});
    ManageDevicesDialog dialog(path);
    clickRow(dialog, 1);
    ManageDevicesView* view = viewOf(dialog);
    const QImage image = view->viewport()->grab().toImage();
    // The ground colour of the chosen row.
    const QColor shade(239, 228, 176);
    for (int column = 0; column < 4; ++column) {
        const QRect chosen = view->visualRect(view->model()->index(1, column));
        const QRect other = view->visualRect(view->model()->index(0, column));
        // The ground starts one pixel down and leaves the cell's last two columns.
        QCOMPARE(image.pixelColor(chosen.left() + 1, chosen.top() + 2), shade);
        QCOMPARE(image.pixelColor(chosen.right() - 2, chosen.bottom() - 1), shade);
        // The unchosen row keeps a white ground.
        QCOMPARE(image.pixelColor(other.left() + 1, other.top() + 2), QColor(Qt::white));
    }
    // The name starts at the left; the port is centred.
    const QRect name = view->visualRect(view->model()->index(1, 1));
    const QRect port = view->visualRect(view->model()->index(1, 2));
    const int nameStart = firstDarkColumn(image, name);
    const int portStart = firstDarkColumn(image, port);
    // The name's first dark column lies 3 to 7 px from the cell's left edge: left aligned with a
    // small margin.
    QVERIFY2(nameStart >= 3 && nameStart < 8, qPrintable(QString::number(nameStart)));
    // The port text starts beyond a third of its cell's width, as centred text does.
    QVERIFY2(portStart > port.width() / 3, qPrintable(QString::number(portStart)));
}

void TestManageDevices::failedWriteIsSaid()
{
    // A folder that does not exist: the file can be neither read nor written.
    path = folder->filePath(QStringLiteral("gone/MyBrindlemorLE.xml"));
    ManageDevicesDialog dialog(path);
    dialog.show();
    const auto ran = whenModal<DeviceInfoDialog>([](DeviceInfoDialog* info) {
        info->addressEdit->setText(QStringLiteral("192.168.1.30"));
        QVERIFY(PopupHelper::clickButton(info, QStringLiteral("OK")));
    });
    QVERIFY(PopupHelper::clickButton(&dialog, QStringLiteral("&Add")));
    QVERIFY(*ran);
    // The warning appears once the device dialog has closed.
    QMessageBox* box = PopupHelper::waitForPopup<QMessageBox>();
    QVERIFY(box);
    QVERIFY2(box->text().contains(QStringLiteral("could not be saved")), qPrintable(box->text()));
    QVERIFY(box->text().contains(QStringLiteral("gone/MyBrindlemorLE.xml")));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    // The table still shows the added row, with port 7001, since there was no file to read another
    // default from.
    QCOMPARE(rowTexts(viewOf(dialog)->model()), QStringList{"192.168.1.30||7001|UDP"});
    QVERIFY(PopupHelper::clickButton(box, QStringLiteral("OK")));
    QVERIFY(PopupHelper::waitForNoPopup());
    // Nothing was created on disk.
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestManageDevices)
#include "tst_managedevices.moc"

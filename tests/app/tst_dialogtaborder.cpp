// The keyboard walk through the desktop dialogs: Tab (and Shift+Tab) visits
// every field and button in the order the dialog shows them, top to bottom
// and left to right, so that what the operator types lands in the field
// they read next.
#include "Configuration.h"
#include "ConnectDeviceDialog.h"
#include "DeviceInfoDialog.h"
#include "KnownDevice.h"
#include "ManageDevicesDialog.h"
#include "ManageDevicesView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

QRect placeIn(const QWidget* widget, const QWidget* dialog)
{
    return QRect(widget->mapTo(dialog, QPoint(0, 0)), widget->size());
}

// What the operator reads as the widget's name: a button's text, "table"
// for a list of rows, else the label on its left in the same row, else the
// widget's class.
QString nameOf(const QWidget* widget, const QWidget* dialog)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (qobject_cast<const QAbstractItemView*>(widget))
        return QStringLiteral("table");
    const QRect place = placeIn(widget, dialog);
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        const QRect labelPlace = placeIn(label, dialog);
        if (label->isVisible() && labelPlace.right() < place.left() &&
            labelPlace.center().y() >= place.top() && labelPlace.center().y() <= place.bottom())
            return label->text();
    }
    return QString::fromLatin1(widget->metaObject()->className());
}

// The widgets Tab can reach, as the dialog shows them: row by row from the
// top, left to right within a row.
QList<QWidget*> visualOrder(QWidget* dialog)
{
    QList<QWidget*> stops;
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        if (child->isVisible() && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus))
            stops << child;
    }
    std::stable_sort(stops.begin(), stops.end(), [dialog](QWidget* a, QWidget* b) {
        const QRect first = placeIn(a, dialog);
        const QRect second = placeIn(b, dialog);
        if (qAbs(first.center().y() - second.center().y()) > first.height() / 2)
            return first.center().y() < second.center().y();
        return first.left() < second.left();
    });
    return stops;
}

// The names of the widgets that hold the focus after each of `count` key
// presses, starting from `start`.
QStringList walk(QWidget* dialog, QWidget* start, Qt::Key key, int count)
{
    start->setFocus(Qt::OtherFocusReason);
    QStringList visited;
    for (int i = 0; i < count; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            break;
        QTest::keyClick(focused, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        focused = QApplication::focusWidget();
        visited << (focused ? nameOf(focused, dialog) : QStringLiteral("(nothing)"));
    }
    return visited;
}

} // namespace

class TestDialogTabOrder : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void tabFollowsTheForm_data();
    void tabFollowsTheForm();

private:
    std::unique_ptr<QDialog> makeDialog(const QString& kind);

    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestDialogTabOrder::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

std::unique_ptr<QDialog> TestDialogTabOrder::makeDialog(const QString& kind)
{
    if (kind == QLatin1String("connect"))
        return std::make_unique<ConnectDeviceDialog>();
    if (kind.startsWith(QLatin1String("device information"))) {
        // As the manage-devices dialog runs it to add and to edit a device.
        auto dialog = std::make_unique<DeviceInfoDialog>();
        dialog->addressEdit->setReadOnly(kind.endsWith(QLatin1String("editing")));
        return dialog;
    }
    const QString path = m_folder->filePath(QStringLiteral("MyBrindlemorLE.xml"));
    Configuration configuration(path);
    KnownDevice device;
    device.address = QHostAddress(QStringLiteral("192.168.1.10"));
    device.name = QStringLiteral("Studio 1");
    configuration.knownDevices.insert(device.address.toString(), device);
    if (!configuration.writeConfiguration())
        return nullptr;
    return std::make_unique<ManageDevicesDialog>(path);
}

void TestDialogTabOrder::tabFollowsTheForm_data()
{
    QTest::addColumn<QString>("kind");
    // Whether a device row is chosen first (the row buttons are enabled then).
    QTest::addColumn<bool>("chooseRow");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("connect") << "connect" << false
                             << QStringList{"IP Address", "Port", "Use TCP instead of UDP", "OK",
                                            "Cancel"};
    QTest::newRow("device information, adding")
        << "device information, adding" << false
        << QStringList{"Device Address", "Device Name", "Device Port",
                       "Audio Levels",   "OK",          "Cancel"};
    QTest::newRow("device information, editing")
        << "device information, editing" << false
        << QStringList{"Device Address", "Device Name", "Device Port",
                       "Audio Levels",   "OK",          "Cancel"};
    QTest::newRow("manage devices, nothing chosen")
        << "manage devices" << false << QStringList{"table", "&Add"};
    QTest::newRow("manage devices, a device chosen")
        << "manage devices" << true
        << QStringList{"table", "&Add", "&Delete", "&Edit...", "&Connect"};
}

void TestDialogTabOrder::tabFollowsTheForm()
{
    QFETCH(QString, kind);
    QFETCH(bool, chooseRow);
    QFETCH(QStringList, order);
    std::unique_ptr<QDialog> dialog = makeDialog(kind);
    QVERIFY(dialog);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    if (chooseRow) {
        auto* view = dialog->findChild<ManageDevicesView*>();
        QVERIFY(view);
        const QRect cell = view->visualRect(view->model()->index(0, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    const QList<QWidget*> stops = visualOrder(dialog.get());
    QStringList shown;
    for (const QWidget* stop : stops)
        shown << nameOf(stop, dialog.get());
    QCOMPARE(shown, order);

    // Round the form once each way, back where the walk began.
    QStringList forward = order.mid(1);
    forward << order.first();
    QCOMPARE(walk(dialog.get(), stops.first(), Qt::Key_Tab, order.size()), forward);
    QStringList backward;
    for (int i = order.size() - 1; i >= 0; --i)
        backward << order.at(i);
    QCOMPARE(walk(dialog.get(), stops.first(), Qt::Key_Backtab, order.size()), backward);
}

QTEST_MAIN(TestDialogTabOrder)
#include "tst_dialogtaborder.moc"

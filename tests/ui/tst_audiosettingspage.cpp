// The "Hardware" popup of the audio page against the fake device: each of
// its 18 switches and the threshold knob sends its one key, the MIC A and
// MIC B rows follow the docking, the popup follows the device, and neither
// filling it nor closing it sends anything.

#include "MixerProbes.h"
#include "PageRig.h"
#include "PopupHelper.h"
#include "QSelvaneAudioSettingsPage.h"
#include "QSelvaneButton.h"
#include "QSelvaneKnob.h"
#include "QSelvaneSwitch.h"
#include "TAudioSettings.h"

#include <QLabel>
#include <QtTest>

namespace {

using Values = FakeDevice::Values;
using MixerProbes::describe;
using MixerProbes::writes;

// Row by row: Phantom, Limiter, 80 Hz filter, Mic/Line, On; "" for the
// filters of MIC A and MIC B, which are decoration.
const char* const kKeys[4][5] = {
    {"input1_power", "input1_limiter", "input1_filter", "input1_pad", "input1"},
    {"input2_power", "input2_limiter", "input2_filter", "input2_pad", "input2"},
    {"input3_power", "input3_limiter", "", "input3_pad", "input3"},
    {"input4_power", "input4_limiter", "", "input4_pad", "input4"},
};

// Writes every key of kKeys to the fake device's audio params: all "off" when off; when on, the
// Phantom keys (ending in "_power") get "48V" and every other key gets "on".
void setAllFlags(FakeDevice& device, bool on)
{
    for (const auto& row : kKeys)
        for (const char* key : row) {
            // Empty cells are the decoration filters of MIC A and MIC B, which have no key to
            // write.
            if (!*key)
                continue;
            // Phantom takes "48V" rather than "on", matching the value that switchSendsItsKey
            // expects for column 0.
            const bool power = QByteArray(key).endsWith("_power");
            device.setParam("audio", "", key, on ? (power ? "48V" : "on") : "off");
        }
}

// Finds a switch by the exact top-left corner of its geometry: columns are 158 px apart from x
// 201, and rows are 70 px apart from y 100. For example, row 2, column 1 is at (359, 240). It
// returns nullptr when no switch sits exactly there.
QSelvaneSwitch* switchAt(QWidget* popup, int row, int column)
{
    const QPoint topLeft(201 + 158 * column, 100 + 70 * row);
    for (QSelvaneSwitch* candidate : popup->findChildren<QSelvaneSwitch*>())
        if (candidate->geometry().topLeft() == topLeft)
            return candidate;
    return nullptr;
}

// Returns the WindowText colour of the first label whose text matches exactly. When no label
// matches it returns an invalid QColor, so a comparison against a caption fails instead of
// crashing.
QColor textColour(QWidget* popup, const QString& text)
{
    for (QLabel* label : popup->findChildren<QLabel*>())
        if (label->text() == text)
            return label->palette().color(QPalette::WindowText);
    return QColor();
}

} // namespace

class TestAudioSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void switchSendsItsKey_data();
    void switchSendsItsKey();
    void thresholdKnob();
    void dockingOpensTheOptionalRows_data();
    void dockingOpensTheOptionalRows();
    void followsTheDevice();
    void refusedSwitchGoesBack();
    void backClosesWithoutSending();

private:
    // The popup over a page-sized host, the audio settings started.
    QSelvaneAudioSettingsPage* openPopup(bool docked = true);

    // Started in init and stopped in cleanup, so each test function and each data row gets a fresh
    // fake device.
    PageRig m_rig;
};

void TestAudioSettingsPage::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
    // Every flag off and the threshold at -9, so each switch starts unchecked and the knob starts
    // at -9, as the tests assume.
    setAllFlags(m_rig.device(), false);
    m_rig.device().setParam("audio", "", "limiter_threshold", "-9");
}

void TestAudioSettingsPage::cleanup()
{
    // The application-modal popups are closed before the rig stops, so none is still open when the
    // next test starts.
    PopupHelper::closeAllPopups();
    m_rig.stop();
}

QSelvaneAudioSettingsPage* TestAudioSettingsPage::openPopup(bool docked)
{
    // Docking is set on the device before the device is initialized. If any later step fails, the
    // result is nullptr, which every caller checks with QVERIFY.
    PageRig::setDeviceEquipment(m_rig.device(), docked, "ravenna");
    auto* page = new QWidget(m_rig.host());
    if (!m_rig.show(page) || !m_rig.initializeDevice() || !m_rig.startAudio())
        return nullptr;
    auto* popup = new QSelvaneAudioSettingsPage(page);
    popup->setWindowModality(Qt::ApplicationModal);
    popup->centreOver(page);
    popup->show();
    if (!QTest::qWaitForWindowExposed(popup))
        return nullptr;
    // Requests made while opening are dropped, so writes() afterwards counts only what the test's
    // own actions cause.
    m_rig.device().clearRequests();
    return popup;
}

void TestAudioSettingsPage::switchSendsItsKey_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("on");

    // One row for each non-empty cell of kKeys, 18 in all, named by its key. Column 0 expects
    // "48V" as its on value.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column) {
            const QString key = QString::fromLatin1(kKeys[row][column]);
            if (key.isEmpty())
                continue;
            QTest::addRow("%s", kKeys[row][column])
                << row << column << key << (column == 0 ? "48V" : "on");
        }
}

void TestAudioSettingsPage::switchSendsItsKey()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, key);
    QFETCH(QString, on);

    QSelvaneAudioSettingsPage* popup = openPopup();
    QVERIFY(popup);
    QSelvaneSwitch* control = switchAt(popup, row, column);
    QVERIFY(control && control->isEnabled());
    QVERIFY(!control->isChecked());

    // Each click must send exactly one write, holding only this switch's key. The first click
    // sends the on value and the second sends "off".
    QTest::mouseClick(control, Qt::LeftButton);
    std::vector<Values> sent = writes(m_rig.device());
    QVERIFY2(sent.size() == 1 && sent.front() == Values({{key.toStdString(), on.toStdString()}}),
             qPrintable(describe(sent)));
    QVERIFY(control->isChecked());

    // Cleared between the clicks, so the second check sees only the "off" write.
    m_rig.device().clearRequests();
    QTest::mouseClick(control, Qt::LeftButton);
    sent = writes(m_rig.device());
    QVERIFY2(sent.size() == 1 && sent.front() == Values({{key.toStdString(), "off"}}),
             qPrintable(describe(sent)));
    QVERIFY(!control->isChecked());
}

// One key press moves the threshold by its step within -15 .. -3; the lowest
// position reads -16.
void TestAudioSettingsPage::thresholdKnob()
{
    QSelvaneAudioSettingsPage* popup = openPopup();
    QVERIFY(popup);
    auto* knob = popup->findChild<QSelvaneKnob*>();
    QVERIFY(knob);
    QCOMPARE(knob->value(), -9);
    // Focus and a click first, so that the key presses reach the knob.
    knob->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(knob, Qt::LeftButton);

    QStringList sent;
    // Traced in steps of 3 from -9: the presses give -12, then -15, then nothing (-18 is out of
    // range), then back to -12.
    for (Qt::Key key : {Qt::Key_Minus, Qt::Key_Minus, Qt::Key_Minus, Qt::Key_Plus})
        QTest::keyClick(knob, key);
    // Flattens every write, in order, into "key=value" strings.
    for (const Values& values : writes(m_rig.device()))
        for (const auto& [key, value] : values)
            sent << QString::fromStdString(key + "=" + value);
    // The third '-' would leave the range: nothing moves, nothing is sent.
    QCOMPARE(sent, QStringList({"limiter_threshold=-12", "limiter_threshold=-15",
                                "limiter_threshold=-12"}));
    QCOMPARE(knob->valueText(), QString("-12"));
    QTest::keyClick(knob, Qt::Key_Minus);
    QCOMPARE(knob->valueText(), QString("-16"));
    // The knob reads -16 at its lowest position, while the stored setting stays at -15.
    QCOMPARE(TAudioSettings::instance()->limiterThreshold(), -15);
}

void TestAudioSettingsPage::dockingOpensTheOptionalRows_data()
{
    QTest::addColumn<bool>("docked");
    QTest::newRow("undocked") << false;
    QTest::newRow("docked") << true;
}

void TestAudioSettingsPage::dockingOpensTheOptionalRows()
{
    QFETCH(bool, docked);
    // Every flag on, so that the decoration filters stand out only by being
    // disabled.
    setAllFlags(m_rig.device(), true);
    QSelvaneAudioSettingsPage* popup = openPopup(docked);
    QVERIFY(popup);

    // Undocked, the MIC A and MIC B captions are grey (127, 127, 127) instead of white.
    const QColor caption = docked ? QColor(Qt::white) : QColor(127, 127, 127);
    QCOMPARE(textColour(popup, "MIC A"), caption);
    QCOMPARE(textColour(popup, "MIC B"), caption);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column) {
            QSelvaneSwitch* control = switchAt(popup, row, column);
            const bool decoration = row >= 2 && column == 2;
            // Rows 0 and 1 are always enabled. Rows 2 and 3 are enabled only when docked, and
            // their column 2 never is: undocked (3, 0) is disabled, and so is docked (2, 2).
            const bool enabled = row < 2 || (docked && !decoration);
            QCOMPARE(control->isEnabled(), enabled);
            // The device's flags show on every bound switch, docked or not.
            QVERIFY(control->isChecked());
        }
    // No writes, although every flag is on.
    QVERIFY(writes(m_rig.device()).empty());
}

void TestAudioSettingsPage::followsTheDevice()
{
    QSelvaneAudioSettingsPage* popup = openPopup();
    QVERIFY(popup);
    QVERIFY(m_rig.sendAudioChangeset(
        {{"input3_limiter", "on"}, {"input1_power", "48V"}, {"limiter_threshold", "-20"}}));
    // The changeset reaches the popup asynchronously, hence the waiting check on the first switch.
    QTRY_VERIFY(switchAt(popup, 2, 1)->isChecked());
    QVERIFY(switchAt(popup, 0, 0)->isChecked());
    // Below the knob's range: shown as the device holds it.
    QCOMPARE(popup->findChild<QSelvaneKnob*>()->valueText(), QString("-20"));

    // A restart of the audio settings loads everything again.
    m_rig.device().setParam("audio", "", "input2", "on");
    // Restarting loads the device's stored params again. Input2 set there shows as checked, and
    // the values the changeset brought are replaced: input3_limiter is off again and the threshold
    // reads -9.
    QVERIFY(m_rig.startAudio());
    QVERIFY(switchAt(popup, 1, 4)->isChecked());
    QVERIFY(!switchAt(popup, 2, 1)->isChecked());
    QCOMPARE(popup->findChild<QSelvaneKnob*>()->valueText(), QString("-9"));
    QVERIFY(writes(m_rig.device()).empty());
}

void TestAudioSettingsPage::refusedSwitchGoesBack()
{
    QSelvaneAudioSettingsPage* popup = openPopup();
    QVERIFY(popup);
    m_rig.device().refuseKey("audio", "", "input2_limiter");
    QSelvaneSwitch* control = switchAt(popup, 1, 1);
    // A refused key is still sent once, but the switch and TAudioSettings both go back to off.
    QTest::mouseClick(control, Qt::LeftButton);
    QCOMPARE(writes(m_rig.device()).size(), std::size_t(1));
    QVERIFY(!control->isChecked());
    QVERIFY(!TAudioSettings::instance()->input2Limiter());

    m_rig.device().refuseKey("audio", "", "limiter_threshold");
    auto* knob = popup->findChild<QSelvaneKnob*>();
    // A refused threshold leaves the knob at -9 instead of -3.
    knob->setValue(-3);
    QCOMPARE(knob->value(), -9);
}

void TestAudioSettingsPage::backClosesWithoutSending()
{
    QSelvaneAudioSettingsPage* popup = openPopup();
    QVERIFY(popup);
    // The QPointer becomes null once the popup is deleted after closing, which the later
    // QTRY_VERIFY waits for.
    QPointer<QSelvaneAudioSettingsPage> watch(popup);
    int closed = 0;
    int result = -1;
    // The result is read inside the slot, while the popup still exists. popupClosed must fire
    // exactly once with result 1.
    connect(popup, &QSelvanePopup::popupClosed, this, [&] {
        ++closed;
        result = popup->result;
    });
    QTest::mouseClick(popup->findChild<QSelvaneButton*>("backButton"), Qt::LeftButton);
    QCOMPARE(closed, 1);
    QCOMPARE(result, 1);
    QTRY_VERIFY(!watch);
    // Closing with back sends nothing to the device.
    QVERIFY(writes(m_rig.device()).empty());
}

QTEST_MAIN(TestAudioSettingsPage)
#include "tst_audiosettingspage.moc"

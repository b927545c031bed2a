// The device window reaches its pages only through a cross-cast from QWidget*
// to these interfaces; this checks that an implementation shaped like the
// pages (widget base first, interfaces after) is found and a plain one is not.
#include "ISelvaneAudioLevels.h"
#include "ISelvaneStatusPanel.h"

#include <QWidget>
#include <QtTest>

namespace {

class LevelsAndStatusPage : public QWidget, public ISelvaneAudioLevels, public ISelvaneStatusPanel
{
public:
    void setAudioLevels(const int* levels, int count, bool force) override
    {
        lastLevel = count > 0 ? levels[count - 1] : -1;
        forced = force;
    }
    void setBattery(int, int, int) override {}
    void setNetwork(int, int) override {}
    void setChannelMode(int, int) override {}
    void setCodingText(int, const QString&) override {}
    void setLinkState(int) override {}
    void setAuxState(int, int) override {}
    void setLevels(int, int, int, int, int, bool) override {}
    void setStatusText(int, const QString&) override {}
    void setCallState(int codec, int indication) override { callState = indication; }
    void setSipAccountEnabled(int, int, bool) override {}
    void setSipQuality(int, int, int, int) override {}
    void setSipAccountState(int, int, int) override {}
    const QString& remoteNumber(int, int) override { return noRemoteNumber(); }
    void setRemoteNumber(int, const QString&, int) override {}
    void resetCall(int) override {}

    int lastLevel = 0;
    bool forced = false;
    int callState = -1;
};

} // namespace

class tst_StatusInterfaces : public QObject
{
    Q_OBJECT

private slots:
    void crossCastFromTheCurrentWidget();
};

void tst_StatusInterfaces::crossCastFromTheCurrentWidget()
{
    LevelsAndStatusPage page;
    QWidget plain;
    QWidget* current = &page;

    auto* levels = dynamic_cast<ISelvaneAudioLevels*>(current);
    auto* status = dynamic_cast<ISelvaneStatusPanel*>(current);
    QVERIFY(levels);
    QVERIFY(status);
    QVERIFY(!dynamic_cast<ISelvaneAudioLevels*>(&plain));
    QVERIFY(!dynamic_cast<ISelvaneStatusPanel*>(&plain));

    int array[ISelvaneAudioLevels::LevelCount];
    std::fill(std::begin(array), std::end(array), ISelvaneAudioLevels::NoLevel);
    levels->setAudioLevels(array, ISelvaneAudioLevels::LevelCount, true);
    QCOMPARE(page.lastLevel, 99);
    QVERIFY(page.forced);

    status->setCallState(1, ISelvaneStatusPanel::CallIndicationSyncLost);
    QCOMPARE(page.callState, 5);

    // Callers may keep the reference: it must be one object that stays empty.
    const QString& first = status->remoteNumber(1, 0);
    QVERIFY(first.isEmpty());
    QCOMPARE(&status->remoteNumber(2, 2), &first);
}

QTEST_MAIN(tst_StatusInterfaces)
#include "tst_statusinterfaces.moc"

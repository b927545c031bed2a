#pragma once

// The status menus' test rig: the settings page's rig with the device
// model's call signals routed to the page as the device window routes them,
// the model set as a login leaves it, and the status menus' own questions
// (which rows a page shows, in which order, locked or hidden). Call start()
// in init() and stop() in cleanup():
//
//   QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
//   QVERIFY(m_rig.openStatus("aoip,eth.0,mobile.1"));
//   QCOMPARE(m_rig.rowIds(), (QStringList{"-1", "240!", ...}));

#include "SettingsRig.h"
#include "status/StatusArea.h"

#include "Conversions.h"

#include <QVBoxLayout>

// The device model as the device left it, without asking the device.
struct StatusModel
{
    std::string defaultNetwork = "eth.0";
    int codecMode = 0;
    int coordMode = 0;
    int options = 0;
    std::string codec1 = "OPUS/48000/mono/64000";
    std::string codec2 = "G722";
    std::string aoipVersion = "2.4";

    void apply() const
    {
        TComDevice* device = TComDevice::instance();
        device->defaultNetwork = defaultNetwork;
        device->codecMode = codecMode;
        device->coordMode = coordMode;
        device->options = options;
        device->codec1 = parseCodec(codec1);
        device->codec2 = parseCodec(codec2);
        device->aoip.aoipVersion = aoipVersion;
    }
};

class StatusMenuRig : public SettingsRig
{
public:
    bool start()
    {
        if (!SettingsRig::start())
            return false;
        TComDevice* device = TComDevice::instance();
        QObject::connect(device, &TComDevice::audioCallStatusChanged, page(),
                         &QSelvaneSettingsPage::audioCallStatusChanged);
        QObject::connect(device, &TComDevice::audioCallStatisticChanged, page(),
                         &QSelvaneSettingsPage::audioCallStatisticChanged);
        return true;
    }

    // The Status menu for the network list, the model as given.
    bool openStatus(const std::string& networks = "aoip,eth.0",
                    const StatusModel& model = StatusModel())
    {
        fake().setParam("network", "", "network", networks);
        // As the login leaves it (the AoIP controller open on its network),
        // then the state the test wants.
        TComDevice::instance()->initialize();
        model.apply();
        return page()->selectEntryById(QSelvaneSettingsPage::EntryStatus, -1) &&
               shownMenu() == QSelvaneSettingsPage::MenuStatus;
    }

    bool openConnections()
    {
        if (!openStatus())
            return false;
        tapInView(row(StatusArea::RowAudioConnections));
        return shownMenu() == QSelvaneSettingsPage::MenuAudioConnections;
    }

    // Ids of the shown page's rows in layout order (titles are -1), with "~"
    // before a hidden row and "!" after a locked one.
    QStringList rowIds() const
    {
        QStringList ids;
        QVBoxLayout* layout = page()->currentPage()->contentLayout;
        for (int i = 0; i < layout->count(); ++i) {
            auto* found = qobject_cast<QSelvaneMenuItem*>(layout->itemAt(i)->widget());
            if (!found)
                continue;
            QString text = QString::number(found->id);
            if (found->isHidden())
                text.prepend(QLatin1Char('~'));
            if (found->disabled())
                text += QLatin1Char('!');
            ids << text;
        }
        return ids;
    }

    // "title = value" of a row of the shown page.
    QString rowText(int id) const
    {
        QSelvaneMenuItem* found = row(id);
        if (!found)
            return QStringLiteral("<none>");
        return found->titleLabel->text() + QStringLiteral(" = ") +
               (found->valueLabel ? found->valueLabel->text() : QString());
    }

    // A row of a connection group of menu 243, found by id and group index.
    QSelvaneMenuItem* groupRow(int id, int group) const
    {
        return page()->currentPage()->findItem(id, group);
    }
    QString groupText(int id, int group) const
    {
        QSelvaneMenuItem* found = groupRow(id, group);
        return found ? found->valueLabel->text() : QStringLiteral("<none>");
    }
    QColor groupColour(int id, int group) const
    {
        QSelvaneMenuItem* found = groupRow(id, group);
        return found ? found->valueLabel->palette().color(QPalette::WindowText) : QColor();
    }

    // The operator scrolls a row into view, then taps it.
    void tapInView(QSelvaneMenuItem* target)
    {
        if (!target)
            return;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        target->page->ensureWidgetVisible(target, 0, 0);
        tapRow(target);
    }

    // A device event, handled by the model once received, as the device
    // window does with what it queued.
    bool deliver(const std::string& type, const FakeDevice::Values& values)
    {
        RpcParams event;
        if (!device().deliverEvent(type, values, [&event](const RpcParams& p) { event = p; }))
            return false;
        TComDevice::instance()->handleEvent(event);
        return true;
    }

    // The GET names of every request since the log was last cleared.
    QStringList askedNames()
    {
        QStringList names;
        for (const FakeDevice::Request& request : fake().requests()) {
            for (const std::string& name : request.params.gets)
                names << QString::fromStdString(name);
        }
        return names;
    }
};

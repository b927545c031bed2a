// The audio connection status (menu 243) and the statistics of connection 1
// and 2 (menus 254, 255): the calls of the two codecs as the device model
// follows them, and the last quality reports the page keeps. Nothing here
// asks the device.
#include "StatusArea.h"

#include "QSelvaneSettingsPage.h"
#include "SettingsRows.h"

#include "Conversions.h"
#include "QSelvaneDisplayRange.h"
#include "QSelvaneLocalize.h"
#include "QSelvaneMenuHeader.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "TComDevice.h"

#include <QGridLayout>
#include <QLabel>

#include <string>
#include <utility>

namespace {

using Row = StatusArea::StatusRow;

// Grey marks an idle or released call; the other two colours mark sync lost and a disconnecting
// call.
const QColor kGrey(127, 127, 127);
const QColor kSyncLost(240, 101, 101);
const QColor kReleasing(234, 177, 102);

// This value is passed to setSideMargins only for connection 2's title; connection 1's title gets
// 0.
constexpr int GroupTopMargin = 10;

// The rows of one connection's group, in the order built.
struct GroupRow
{
    // Both groups use these same ids, and each row is told apart by its group index.
    int id;
    int kind;
    const char* title;
    const char* value; // shown in grey; null for none
    // A locked row is created disabled, so it only shows a value.
    bool locked;
    // A hidden row starts invisible. The update functions show it only while a call needs it.
    bool hidden;
    // 60 is used for the group's main rows and 120 for the quality rows under "Quality".
    int leftMargin;
};

#define TR(text) QT_TRANSLATE_NOOP("QSelvaneSettingsPage", text)
// At build, only State, Network and "Latest AoIP Statistics" are visible; the rest wait for a live
// call.
const GroupRow kGroupRows[] = {
    {Row::RowCallState, QSelvaneMenuItem::Value, TR("State"), nullptr, true, false, 60},
    {Row::RowCallNetwork, QSelvaneMenuItem::Value, TR("Network"), nullptr, true, false, 60},
    {Row::RowCallRemote, QSelvaneMenuItem::Value, TR("Remote Address"), nullptr, true, true, 60},
    {Row::RowCallQuality, QSelvaneMenuItem::Title, TR("Quality"), nullptr, false, true, 60},
    {Row::RowCallTransmission, QSelvaneMenuItem::Value, TR("Transmission"), nullptr, true, true,
     120},
    {Row::RowCallReception, QSelvaneMenuItem::Value, TR("Reception"), nullptr, true, true, 120},
    {Row::RowCallStatistics, QSelvaneMenuItem::Submenu, TR("Detailed Statistics"),
     TR("Show detailed statistics"), false, true, 120},
    {Row::RowLatestStatistics, QSelvaneMenuItem::Submenu, TR("Latest AoIP Statistics"),
     TR("Show detailed statistics of latest AoIP call"), false, false, 60},
};

// The State row by call status. Dialling and accepting are calls in progress
// like a proceeding one: showing them as released would tell the operator
// that nothing is happening while the call is being set up.
struct CallStateText
{
    int status;
    const char* phrase;
    // The detail is translated and put into the phrase's %1.
    const char* detail; // put into the phrase; null for none
    QColor colour;
};

// Statuses are looked up here in table order. A status that is not listed shows "Call released" in
// grey.
const CallStateText kCallStates[] = {
    {TComAudioConnection::CallDialling, TR("Call in progress..."), nullptr, Qt::yellow},
    {TComAudioConnection::CallAccepting, TR("Call in progress..."), nullptr, Qt::yellow},
    {TComAudioConnection::CallAutoRedial, TR("Call redial pending..."), nullptr, Qt::yellow},
    {TComAudioConnection::CallProceeding, TR("Call in progress..."), nullptr, Qt::yellow},
    {TComAudioConnection::CallRinging, TR("Incoming call..."), nullptr, Qt::yellow},
    {TComAudioConnection::CallActive, TR("Call in progress (%1)"), TR("negociating"), Qt::yellow},
    {TComAudioConnection::CallNegotiating, TR("Call in progress (%1)"), TR("negociating"),
     Qt::yellow},
    {TComAudioConnection::CallWaitingForSync, TR("Call in progress (%1)"), TR("waiting for sync"),
     Qt::yellow},
    {TComAudioConnection::CallInSync, TR("Call established (%1)"), TR("synchronized"), Qt::red},
    {TComAudioConnection::CallSyncLost, TR("Call established (%1)"), TR("sync lost"), kSyncLost},
    {TComAudioConnection::CallDisconnected, TR("Releasing call..."), nullptr, kReleasing},
};
#undef TR

void setShown(QSelvaneMenuItem* row, bool shown)
{
    // isHidden() equal to shown means the row is not yet as wanted, so setVisible is called only
    // on a change. A null row is ignored.
    if (row && row->isHidden() == shown)
        row->setVisible(shown);
}

// Hidden rows keep no value from the call before.
void hideAndEmpty(QSelvaneMenuItem* row)
{
    if (!row)
        return;
    setShown(row, false);
    row->setValue(QString());
}

bool isLiveCall(int status)
{
    // Every status from CallDialling to CallDisconnected inclusive counts as live, so a call being
    // released still shows its remote and quality rows.
    return status >= TComAudioConnection::CallDialling &&
           status <= TComAudioConnection::CallDisconnected;
}

// "95%", or "95% / 90%" when the call streams twice and the second stream
// has reported.
QString qualityText(int first, int second, bool dualStream)
{
    using QSelvaneDisplayRange::percent;
    // A negative second value means the second stream has not reported yet. For example, 95 and -1
    // give "95%".
    if (dualStream && second >= 0)
        return QStringLiteral("%1% / %2%").arg(percent(first)).arg(percent(second));
    return QStringLiteral("%1%").arg(percent(first));
}

QString durationText(int seconds)
{
    // A negative duration from the device is no time at all, and hours stay
    // within the display's two digits.
    std::string text;
    // The value is clamped before the cast to quint64, so a negative number is never converted.
    secondsToHms(quint64(QSelvaneDisplayRange::seconds(seconds)), text);
    return QString::fromStdString(text);
}

// lost * 100 / total in single precision, two decimals; 0 without packets.
QString lossText(int lost, int packets, float total)
{
    // Example: lost 3 of total 200 gives "1.50". Without packets, or with a total of zero, there
    // is no division and the result is "0.00".
    const float percentage = packets > 0 && total > 0.0f ? float(lost) * 100.0f / total : 0.0f;
    return QString::number(double(percentage), 'f', 2);
}

} // namespace

bool StatusArea::buildAudioConnectionsMenu()
{
    auto* items = new QSelvaneMenuItems(MenuAudioConnections, &page);
    page.header->setRefreshVisible(true);
    // Both groups are built with the same row ids, and each row is keyed by its group.
    for (int group : {Connection1Group, Connection2Group}) {
        // Group 244 is connection 1 and group 245 is connection 2.
        const int number = group == Connection1Group ? 1 : 2;
        QSelvaneMenuItem* title = SettingsRow::addMenuRow(items, -1, QSelvaneMenuItem::Title,
                                                          tr("Connection %1").arg(number));
        SettingsRow::setSideMargins(title, number == 1 ? 0 : GroupTopMargin);
        for (const GroupRow& rowDef : kGroupRows) {
            // The group index is the row's second key; findItem(id, group) looks it up by that
            // key.
            auto* row = new QSelvaneMenuItem(rowDef.id, group, rowDef.kind, items);
            row->gridLayout->setContentsMargins(rowDef.leftMargin, 0, 10, 0);
            row->titleLabel->setText(tr(rowDef.title));
            if (rowDef.locked)
                row->setDisabled(true);
            if (rowDef.value)
                row->setValue(tr(rowDef.value), kGrey);
            if (rowDef.hidden)
                row->setVisible(false);
            items->addItem(row);
        }
    }
    // Both groups are filled in before the page is pushed.
    updateAudioConnectionEntries(items, 1);
    updateAudioConnectionEntries(items, 2);
    page.pushPage(items);
    return true;
}

void StatusArea::updateAudioConnectionEntries(QSelvaneMenuItems* items, int codec)
{
    // Only codecs 1 and 2 have a group; any other number is ignored.
    if (!items || (codec != 1 && codec != 2))
        return;
    TComDevice* device = TComDevice::instance();
    // A codec that has a connection is shown entirely from that connection's state.
    if (TComAudioConnection* connection = device->audioConnectionForCodec(codec)) {
        updateAudioConnectionStatus(items, connection);
        return;
    }
    // Without a connection the group shows Idle and the device's default network, and every
    // call-specific row is hidden.
    const int group = codec == 1 ? Connection1Group : Connection2Group;
    if (QSelvaneMenuItem* state = items->findItem(RowCallState, group))
        state->setValue(tr("Idle"), kGrey);
    if (QSelvaneMenuItem* network = items->findItem(RowCallNetwork, group))
        network->setValue(
            QSelvaneLocalize::networkName(TComDevice::networkCode(device->defaultNetwork)));
    for (int id : {RowCallRemote, RowCallTransmission, RowCallReception})
        hideAndEmpty(items->findItem(id, group));
    for (int id : {RowCallQuality, RowCallStatistics})
        setShown(items->findItem(id, group), false);
    // "Latest AoIP Statistics" stays reachable while the codec is idle.
    setShown(items->findItem(RowLatestStatistics, group), true);
}

void StatusArea::updateAudioConnectionStatus(QSelvaneMenuItems* items,
                                             TComAudioConnection* connection)
{
    if (!items || !connection)
        return;
    // The groups are the two codecs'; the voice line has none and must not
    // overwrite codec 2's.
    if (connection->type != TComBaseConnection::AudioCodec1 &&
        connection->type != TComBaseConnection::AudioCodec2)
        return;
    const int group =
        connection->type == TComBaseConnection::AudioCodec1 ? Connection1Group : Connection2Group;
    const auto row = [items, group](int id) { return items->findItem(id, group); };

    if (QSelvaneMenuItem* state = row(RowCallState)) {
        QString text = tr("Call released");
        QColor colour = kGrey;
        // The first matching entry wins. For example, CallSyncLost shows "Call established (sync
        // lost)" in the sync-lost colour.
        for (const CallStateText& entry : kCallStates) {
            if (entry.status != connection->callStatus)
                continue;
            text = tr(entry.phrase);
            if (entry.detail)
                text = text.arg(tr(entry.detail));
            colour = entry.colour;
            break;
        }
        state->setValue(text, colour);
    }

    // The network name is worked out once; a live call adds its transmit coding to it below.
    QString network = QSelvaneLocalize::networkName(TComDevice::networkCode(connection->network));
    // A call that is not live is shown like an idle codec, but with the connection's own network
    // instead of the default one.
    if (!isLiveCall(connection->callStatus)) {
        if (QSelvaneMenuItem* networkRow = row(RowCallNetwork))
            networkRow->setValue(network);
        for (int id : {RowCallRemote, RowCallTransmission, RowCallReception})
            hideAndEmpty(row(id));
        for (int id : {RowCallQuality, RowCallStatistics})
            setShown(row(id), false);
        setShown(row(RowLatestStatistics), true);
        return;
    }

    // An alg of -1 means no transmit coding is known, so the Network row keeps only the network
    // name.
    if (connection->txCodec.alg != -1)
        network += QLatin1Char('\n') + QSelvaneLocalize::codingText(connection->txCodec);
    if (QSelvaneMenuItem* networkRow = row(RowCallNetwork))
        networkRow->setValue(network);
    if (QSelvaneMenuItem* remote = row(RowCallRemote)) {
        setShown(remote, true);
        remote->setValue(toQString(connection->remoteList));
    }
    // "Latest AoIP Statistics" is hidden while a call is live; the detailed statistics row is
    // shown instead once reports arrive.
    setShown(row(RowLatestStatistics), false);

    // Quality rows are shown only for calls on an IP network.
    if (TComDevice::connectionNetworkFamily(connection) != TComDevice::IpFamily)
        return;
    const auto& tx = connection->txReports;
    const auto& rx = connection->rxReports;
    // Reports are indexed [stream][field], and [0][0] is the first stream's quality. When neither
    // direction has reported, the quality rows are left as they are.
    if (tx[0][0] < 0 && rx[0][0] < 0)
        return;
    setShown(row(RowCallQuality), true);
    if (tx[0][0] >= 0) {
        QSelvaneMenuItem* transmission = row(RowCallTransmission);
        setShown(transmission, true);
        if (transmission)
            transmission->setValue(qualityText(tx[0][0], tx[1][0], connection->dualStream));
    }
    if (rx[0][0] >= 0) {
        QSelvaneMenuItem* reception = row(RowCallReception);
        setShown(reception, true);
        if (reception)
            reception->setValue(qualityText(rx[0][0], rx[1][0], connection->dualStream));
    }
    // "Detailed Statistics" is shown once at least one direction has reported.
    setShown(row(RowCallStatistics), true);
}

bool StatusArea::buildStatisticsMenu(int menuId)
{
    // Any other menu id returns false and nothing is pushed.
    if (menuId != MenuStatistics1 && menuId != MenuStatistics2)
        return false;
    auto* items = new QSelvaneMenuItems(menuId, &page);
    // There is no refresh button; the page is updated through the notified callback.
    page.header->setRefreshVisible(false);
    const std::pair<int, QString> rows[] = {
        {RowTxDuration, tr("Tx Duration")}, {RowTxPackets, tr("Tx Packets")},
        {RowTxJitter, tr("Tx Jitter")},     {RowRxDuration, tr("Rx Duration")},
        {RowRxPackets, tr("Rx Packets")},   {RowRxJitter, tr("Rx Jitter")},
        {RowRxBuffer, tr("Rx Buffer")},
    };
    // Every statistics row is disabled, so the rows are read-only.
    for (const auto& entry : rows)
        SettingsRow::addMenuRow(items, entry.first, QSelvaneMenuItem::Value, entry.second)
            ->setDisabled(true);
    updateStatisticsMenu(items);
    page.pushPage(items);
    return true;
}

void StatusArea::updateStatisticsMenu(QSelvaneMenuItems* items)
{
    if (!items || (items->menuId != MenuStatistics1 && items->menuId != MenuStatistics2))
        return;
    // Record stream * 2 + (codec - 1).
    const std::size_t codecSlot = items->menuId == MenuStatistics1 ? 0 : 1;
    const TComAudioConnection::TxReport& tx0 = page.txStatistics[codecSlot];
    const TComAudioConnection::TxReport& tx1 = page.txStatistics[2 + codecSlot];
    const TComAudioConnection::RxReport& rx0 = page.rxStatistics[codecSlot];
    const TComAudioConnection::RxReport& rx1 = page.rxStatistics[2 + codecSlot];
    // A second stream's receive report counts only with a quality above 0.
    const bool txSecond = tx1[0] >= 0;
    const bool rxSecond = rx1[0] > 0;

    // In a transmit report, field 2 is the number sent and field 3 the number lost. Loss is taken
    // against the number sent: 1000 sent and 5 lost give "0.50%".
    const auto txPackets = [](const TComAudioConnection::TxReport& r) {
        return tr("Total: %1, Lost: %2 (%3%)")
            .arg(r[2])
            .arg(r[3])
            .arg(lossText(r[3], r[2], float(r[2])));
    };
    // Receive loss is taken against received plus lost: 995 received and 5 lost give 5 × 100 /
    // 1000, which is "0.50%".
    const auto rxPackets = [](const TComAudioConnection::RxReport& r) {
        return tr("Total: %1, Lost: %2 (%3%)\nDiscarded: %4, Duplicated: %5, Reordered: %6")
            .arg(r[2])
            .arg(r[3])
            .arg(lossText(r[3], r[2], float(r[2]) + float(r[3])))
            .arg(r[4])
            .arg(r[5])
            .arg(r[6]);
    };
    const auto jitter = [](int average, int maximum) {
        return tr("Average: %1 ms, Maximum: %2 ms").arg(average).arg(maximum);
    };
    // The second stream's line is added only when that stream counts.
    const auto lines = [](const QString& first, bool withSecond, const QString& second) {
        return withSecond ? first + QLatin1Char('\n') + second : first;
    };

    // A row the menu does not have is skipped.
    const auto set = [items](int id, const QString& text) {
        if (QSelvaneMenuItem* row = items->findItem(id))
            row->setValue(text);
    };
    set(RowTxDuration, lines(durationText(tx0[1]), txSecond, durationText(tx1[1])));
    set(RowTxPackets, lines(txPackets(tx0), txSecond, txPackets(tx1)));
    set(RowTxJitter, lines(jitter(tx0[4], tx0[5]), txSecond, jitter(tx1[4], tx1[5])));
    set(RowRxDuration, lines(durationText(rx0[1]), rxSecond, durationText(rx1[1])));
    set(RowRxPackets, lines(rxPackets(rx0), rxSecond, rxPackets(rx1)));
    set(RowRxJitter, lines(jitter(rx0[7], rx0[8]), rxSecond, jitter(rx1[7], rx1[8])));
    // The buffer row shows only the first stream. The initial latency is added only when it is
    // above 0.
    QString buffer = tr("Latency: %1 ms").arg(rx0[9]);
    if (rx0[10] > 0)
        buffer += tr(", Initial: %1 ms").arg(rx0[10]);
    set(RowRxBuffer, buffer);
}

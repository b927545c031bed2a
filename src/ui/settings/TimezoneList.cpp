/*
 * Holds the time zone lists and choice for the Miscellaneous menu. Regions come from a general
 * "timezone_region_list" request, and the cities of a region from TComDevice. Either list replaces
 * the other in the one m_entries list. The chosen zone is stored in a "timezone" record read and
 * written through CCom getParams/setParams. applyZone is a separate DO request that sets the
 * device's time zone. loadCurrentZone fills m_zone and m_region from that record; setCurrentZone
 * and setCurrentRegion only change the members.
 */
#include "TimezoneList.h"

#include "CCom.h"
#include "Conversions.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "TComDevice.h"
#include "TComRpcHelper.h"

#include <map>
#include <string>
#include <vector>

namespace {

// The key of the UI's own record; it holds a full zone such as "Europe/Paris".
const std::string kRecordKey = "timezone";
const std::string kRegionList = "timezone_region_list";
const QString kUtc = QStringLiteral("UTC");
const QString kDefaultZone = QStringLiteral("UTC/UTC");

void appendItems(const std::string& text, QStringList& items)
{
    std::vector<std::string> parts;
    splitList(text, parts);
    for (const std::string& part : parts)
        items << QString::fromStdString(part);
}

} // namespace

TimezoneList::TimezoneList(QObject* parent) : QObject(parent) {}

TimezoneList::~TimezoneList() = default;

QString TimezoneList::regionOf(const QString& zone)
{
    // "Europe/Paris" gives "Europe"; "UTC" has no slash and gives itself.
    const int slash = zone.indexOf(QLatin1Char('/'));
    return slash < 0 ? zone : zone.left(slash);
}

QString TimezoneList::readZone()
{
    std::map<std::string, std::string> values;
    // A negative result, a missing key and an empty value all fall back to "UTC/UTC".
    const int result = zel::CCom::instance()->getParams({kRecordKey}, values, RecordTimeoutMs);
    const auto found = values.find(kRecordKey);
    if (result < 0 || found == values.end() || found->second.empty())
        return kDefaultZone;
    return QString::fromStdString(found->second);
}

void TimezoneList::loadCurrentZone()
{
    QString stored = readZone();
    if (stored.isEmpty())
        stored = kDefaultZone;
    m_zone = stored;
    // A stored "UTC/UTC" gives the region "UTC", which loadCities answers without asking the
    // device.
    m_region = regionOf(stored);
}

bool TimezoneList::writeZone(const QString& zone)
{
    return zel::CCom::instance()->setParams({{kRecordKey, zone.toStdString()}}, RecordTimeoutMs) ==
           0;
}

const QStringList& TimezoneList::loadRegions()
{
    zel::CCom* com = zel::CCom::instance();
    RpcParams params(RpcParams::ParamVerb);
    params.setValue(Rpc::KeyTarget, Rpc::TargetGeneral);
    params.addList(kRegionList);
    QStringList items;
    // The same RpcParams carries the request and receives the reply.
    if (com->sendSyncMsg(params, params, 0, RequestTimeoutMs) == 0) {
        // A reply with refused values ("PROGRESS") still carries the values
        // the device did give; the refused ones are the facade's last errors.
        const std::string& ret = *params.value(Rpc::KeyReturn, true);
        if (ret == Rpc::ReturnOk || ret == Rpc::ReturnProgress)
            appendItems(*params.value(kRegionList, true), items);
    }
    // items starts empty, so a failed or refused request still replaces the previous list with an
    // empty one.
    m_entries = items;
    return m_entries;
}

const QStringList& TimezoneList::loadCities(const QString& region)
{
    // Cleared first so that the UTC branch returns a one-item list and not one added to the
    // regions.
    m_entries.clear();
    if (region == kUtc) {
        m_entries << kUtc;
        return m_entries;
    }
    const std::string cities = TComDevice::instance()->timezoneCityList(region.toStdString());
    // An empty answer split on ',' gives one empty item, not an empty list.
    m_entries = QString::fromStdString(cities).split(QLatin1Char(','));
    return m_entries;
}

bool TimezoneList::applyZone(const QString& zone)
{
    RpcParams request(RpcParams::DoVerb);
    request.setValue(Rpc::KeyAction, Rpc::ActionSetTimezone);
    request.setValue(Rpc::KeyTimezoneParam, zone.toStdString());
    TComRpcHelper rpc(zel::CCom::instance());
    // The helper is built on the process-wide CCom for this one call; the result is the helper's
    // bool answer.
    return rpc.call(request, RequestTimeoutMs);
}

/*
 * Owns the ten key records and connects them to the device. Its single instance is made on first
 * use with the communication facade and the device. load subscribes to configuration changesets
 * and reads every key at once, and handleInfo takes later changesets. Both pass each softkey value
 * to applyDeviceValue. That function sets m_loading while it runs, so the keys' setters apply the
 * value without writing it back.
 */
#include "QSelvaneSoftkeys.h"

#include "CCom.h"
#include "Conversions.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "TComDevice.h"

#include <QScopedValueRollback>

namespace {

const std::string kParameterPrefix = "softkey";

// Keys 9 and 10 can only talk to a stream or to an output.
constexpr int kAllCategories = 63;
constexpr int kTalkOnlyCategories = 40;

bool isSoftkeyName(const std::string& name)
{
    return name.compare(0, kParameterPrefix.size(), kParameterPrefix) == 0;
}

} // namespace

QSelvaneSoftkeys* QSelvaneSoftkeys::instance()
{
    // A function-local static: built on the first call and kept until the program ends.
    static QSelvaneSoftkeys model(zel::CCom::instance(), TComDevice::instance());
    return &model;
}

QSelvaneSoftkey* QSelvaneSoftkeys::softkey(int index)
{
    return instance()->key(index);
}

QSelvaneSoftkeys::QSelvaneSoftkeys(zel::CCom* com, TComDevice* device, QObject* parent)
    : QObject(parent), m_rpc(com), m_device(device)
{
    // Lets key pointers travel in queued signals and QVariants.
    qRegisterMetaType<QSelvaneSoftkey*>();
    for (int i = 0; i < KeyCount; ++i) {
        QSelvaneSoftkey& record = m_keys[i];
        record.owner = this;
        record.index = i;
        // Keys 1 to 8 allow every category; keys 9 and 10 allow only the talk-only set.
        record.categoryMask = i < 8 ? kAllCategories : kTalkOnlyCategories;
        m_table[i] = &record;
    }
}

QSelvaneSoftkeys::~QSelvaneSoftkeys() = default;

QSelvaneSoftkey* QSelvaneSoftkeys::key(int index)
{
    // An index outside 0..9 falls back to the first key: key(12) returns the record of index 0.
    return m_table[index >= 0 && index < KeyCount ? index : 0];
}

bool QSelvaneSoftkeys::deviceDocked() const
{
    return m_device && m_device->docked;
}

int QSelvaneSoftkeys::deviceOptions() const
{
    return m_device ? m_device->options : 0;
}

bool QSelvaneSoftkeys::load()
{
    // Subscribes before the read, leaving no gap between the values read and the notifications
    // that follow them.
    m_rpc.subscribe(Rpc::NotifyConfigChangeset);
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetGeneral, RpcParams::KeepFirst, ',');
    for (QSelvaneSoftkey* record : m_table)
        request.addGet(record->parameterName());
    TComRpcHelper::ValueMap values;
    TComRpcHelper::ValueMap refused;
    // Half a set of keys would mix the device's assignment with an old one.
    if (m_rpc.callMapProgress(request, values, refused, RequestTimeoutMs) != KeyCount)
        return false;
    for (const auto& pair : values) {
        if (isSoftkeyName(pair.first))
            applyDeviceValue(pair.first, pair.second);
    }
    return true;
}

void QSelvaneSoftkeys::handleInfo(const RpcParams& info)
{
    if (*info.value(Rpc::KeyInfoType, true) != Rpc::NotifyConfigChangeset)
        return;
    for (const auto& pair : info.values) {
        if (isSoftkeyName(pair.first))
            applyDeviceValue(pair.first, pair.second);
    }
}

// "CccFffBbb" goes through the key's own operations, so a value that breaks
// their rules changes only what the rules allow.
void QSelvaneSoftkeys::applyDeviceValue(const std::string& name, const std::string& value)
{
    const int number = toInt(name.substr(kParameterPrefix.size()));
    if (number < 1 || number > KeyCount)
        return;
    QScopedValueRollback<bool> loading(m_loading, true);
    QSelvaneSoftkey* record = m_table[number - 1];
    if (value.size() != 9) {
        record->setCategory(QSelvaneSoftkey::CategoryNone);
        return;
    }
    // For "C03F02B01" this reads 03, 02 and 01. A category equal to the current one is left as it
    // is, and a function the category does not offer leaves the one that setCategory chose.
    record->setCategory(hexToInt(value.substr(1, 2)));
    record->setFunction(hexToInt(value.substr(4, 2)));
    record->setBehavior(hexToInt(value.substr(7, 2)));
}

/*
 * Builders and readers of RPC parameter sets shared by the tests, turning value maps, "key=value"
 * lists and logged requests into RpcParams or payload text.
 */
#include "TestParams.h"

RpcParams makeParams(int verb, const FakeDevice::Values& values,
                     const std::vector<std::string>& gets, const std::vector<std::string>& lists)
{
    RpcParams params(verb);
    for (const auto& pair : values)
        params.setValue(pair.first, pair.second);
    for (const std::string& name : gets)
        params.addGet(name);
    for (const std::string& name : lists)
        params.addList(name);
    return params;
}

RpcParams eventOf(const FakeDevice::Values& values)
{
    return makeParams(RpcParams::EventVerb, values);
}

RpcParams changeSet(const FakeDevice::Values& values)
{
    RpcParams info(RpcParams::InfoVerb);
    info.setValue("info_type", "audio_changeset");
    info.setValue("info_source", "aic");
    for (const auto& pair : values)
        info.setValue(pair.first, pair.second);
    return info;
}

FakeDevice::Values valuesOf(const QStringList& items)
{
    FakeDevice::Values values;
    for (const QString& item : items) {
        const int equals = item.indexOf(QLatin1Char('='));
        // For "gain=3" the '=' is at 4, giving key "gain" and value "3"; a later item with the
        // same key replaces the earlier one.
        values[item.left(equals).toStdString()] = item.mid(equals + 1).toStdString();
    }
    return values;
}

std::string payloadOf(const FakeDevice::Request& request)
{
    std::string out;
    // toPayload writes into the given string.
    request.params.toPayload(out);
    return out;
}

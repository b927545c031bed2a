#pragma once

#include <QString>

#include <map>
#include <string>
#include <vector>

class RpcParams;
namespace zel {
class CCom;
}

// The one way the model and the pages put a synchronous question to the
// device. Each operation sends at most one request through the facade and
// boils the reply down to a boolean or a count; the cause text of a failed
// call or callMap survives in lastCause() until the next request.
//
// Lives by value inside a controller or the device object, or on the stack of
// a page operation. It does not own the facade.
class TComRpcHelper
{
public:
    using ValueMap = std::map<std::string, std::string>;
    using ValueList = std::vector<std::string>;

    explicit TComRpcHelper(zel::CCom* com);

    zel::CCom* com() const { return m_com; }
    const std::string& lastCause() const { return m_lastCause; }

    // Success or failure only; on failure lastCause() holds the reply's "cause".
    bool call(const RpcParams& request, int timeoutMs);
    // Reads the value of the request's single GET name. A device that has no
    // value for it ("101-parameter not set") is a success with an empty value;
    // any other refusal leaves the cause text in value and answers false.
    bool callGet(const RpcParams& request, std::string& value, int timeoutMs);
    // For set requests: how many of the request's keys the device applied
    // ("target" and "network" count too), or -1 when the request failed.
    int callCount(const RpcParams& request, int timeoutMs);
    // Adds the reply's values to the map (existing keys are kept).
    bool callMap(const RpcParams& request, ValueMap& values, int timeoutMs);
    // Reads several GET names, some of which the device may refuse. Returns
    // the number of entries in values afterwards (those that were there
    // before included), or -1 when the request failed.
    int callMapProgress(const RpcParams& request, ValueMap& values, ValueMap& refused,
                        int timeoutMs);
    // Appends the items the device lists for the request's single LIST name.
    bool callList(const RpcParams& request, ValueList& items, int timeoutMs);

    bool subscribe(const std::string& name);
    bool unsubscribe(const std::string& name);

private:
    int send(const RpcParams& request, RpcParams& reply, int timeoutMs);
    // Sends the request; true when the device answered "OK", otherwise its
    // cause text is kept in lastCause().
    bool callOk(const RpcParams& request, RpcParams& reply, int timeoutMs);
    bool replaceByErrors(RpcParams& reply);
    bool subscription(const std::string& action, const std::string& name);

    zel::CCom* m_com;
    std::string m_lastCause;
};

// The model keeps device texts as Latin-1 byte strings; the device speaks
// UTF-8; the UI uses QString. These four cross those borders.
QString toQString(const std::string& text);
QString fromDeviceText(const std::string& utf8);
std::string toStdString(const QString& text);
std::string toDeviceText(const QString& text);

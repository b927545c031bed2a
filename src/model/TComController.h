#pragma once

#include "TComRpcHelper.h"

#include <QObject>

#include <functional>
#include <map>
#include <string>
#include <vector>

class RpcParams;
namespace zel {
class CCom;
}

// Base of every controller of the device model. A controller mirrors one
// settings area of the device: it reads the area into a cache, writes changed
// values back and follows the device's notifications for it. The base keeps
// the request helper, the kind of controller and its state; every change of
// state is announced once with controllerStateChanged.
class TComController : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(TComController)

public:
    enum ControllerType
    {
        TypeGeneric = 0,
        TypeAoIP = 1,
        TypeEthernet = 2,
        TypeIsdn = 3,
        TypeMobile = 4,
        TypeWifi = 5,
    };

    // -1 closed; 0 ready; 1 opened but not ready. The mobile controller uses
    // further values (see causeToState).
    static constexpr int StateClosed = -1;
    static constexpr int StateReady = 0;
    static constexpr int StateOpened = 1;

    TComController(zel::CCom* com, int controllerType);
    ~TComController() override;

    int controllerType() const { return m_controllerType; }
    int state() const { return m_state; }
    void setState(int state);

    // The helper through which the controller talks to the device; its
    // lastCause() holds the cause text of the controller's last failed request.
    TComRpcHelper& rpc() { return m_rpc; }
    const TComRpcHelper& rpc() const { return m_rpc; }

    // Clears the cache (signals blocked), undoes subscriptions and closes.
    // The base only closes: state -1, signalled when it changed.
    virtual void reset();
    virtual bool readAll() = 0;
    virtual bool readParams(const std::vector<std::string>& keys) = 0;
    virtual bool writeParams(const std::vector<std::string>& keys) = 0;
    // True when the notification concerned this controller.
    virtual bool handleInfo(const RpcParams& params);
    virtual bool handleEvent(const RpcParams& params);

    static int causeCodeToState(int code);
    static int causeToState(const std::string& cause);

signals:
    void controllerStateChanged(TComController* sender);

protected:
    using ValueMap = std::map<std::string, std::string>;

    // Runs a bulk read with the controller's signals blocked: its values are
    // not announced one by one, listeners follow the state change that ends
    // the open or start. The earlier blocking state comes back either way.
    bool readQuietly(const std::function<bool()>& read);

    // For writeParams: put the wire text of the key's cached value into wire
    // and answer true, or answer false for a key the controller does not write.
    using WireFn = std::function<bool(const std::string& key, std::string& wire)>;
    // The wire texts of the listed keys that the controller writes (a key
    // listed twice once); empty when none is written.
    static ValueMap wireValues(const std::vector<std::string>& keys, const WireFn& wireOf);

    // Requests to a target that has no networks (the audio settings, the
    // routing matrix, the AoIP audio module): "PARAM" with "target" alone.
    static RpcParams targetRequest(const std::string& target);
    // See TComRpcHelper::callMapProgress.
    int getTargetParams(const std::string& target, const std::vector<std::string>& keys,
                        ValueMap& values, ValueMap& refused, int timeoutMs);
    // True when the device applied the key ("target" included).
    bool setTargetParam(const std::string& target, const std::string& key, const std::string& value,
                        int timeoutMs);
    // The common body of readParams for such a target: false for an empty
    // list or when nothing came back, otherwise what apply makes of the
    // values. Refused keys keep their cached values.
    bool readTargetParams(const std::string& target, const std::vector<std::string>& keys,
                          int timeoutMs, const std::function<bool(const ValueMap&)>& apply);

private:
    TComRpcHelper m_rpc;
    int m_controllerType;
    int m_state = StateClosed;
};

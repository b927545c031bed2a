#pragma once

#include "TComRpcHelper.h"

#include <QObject>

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

private:
    TComRpcHelper m_rpc;
    int m_controllerType;
    int m_state = StateClosed;
};

#pragma once

#include "TComBaseConnection.h"

#include <string>

// The IP data link of a mobile or Wi-Fi interface: a connection with a state
// and nothing more.
class TComDataConnection : public TComBaseConnection
{
    Q_DISABLE_COPY(TComDataConnection)

public:
    explicit TComDataConnection(zel::CCom* com);
    ~TComDataConnection() override;

    void reset() override;
    bool handleEvent(const RpcParams& params) override;

    // Announces the state also when it did not change.
    void setState(int newState);
    void setStateIfChanged(int newState);
    bool start(int newId, const std::string& newNetwork, int newState);

    // Requests to the device (TComDataConnection_Calls.cpp).

    // The id of the data link the device runs on a network, -1 when there is
    // none or the device's answer names no usable id. Changes nothing.
    int queryLink(const std::string& linkNetwork);
    bool connectData(const std::string& linkNetwork);
    // Takes over the link the device already runs on a network.
    bool attachData(const std::string& linkNetwork);
    bool disconnectData();

    // The "mode" word of a data-link request: "wifi" on a Wi-Fi network,
    // "data" on any other.
    static const std::string& modeWord(const std::string& linkNetwork);
};

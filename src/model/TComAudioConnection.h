#pragma once

#include "CodecDescriptor.h"
#include "TComBaseConnection.h"

#include <array>
#include <string>

// A call on codec 1, codec 2 or the coordination line. Its state and call
// status follow the device's call events; the remote addresses, codecs,
// quality reports and relay outputs are kept for the pages to read after the
// device's connection signals.
class TComAudioConnection : public TComBaseConnection
{
    Q_DISABLE_COPY(TComAudioConnection)

public:
    enum CallStatus
    {
        CallNone = 0,
        CallDialling = 1,
        CallAccepting = 2,
        CallAutoRedial = 3,
        CallProceeding = 4,
        CallRinging = 5,
        CallActive = 6,
        CallNegotiating = 7,
        CallWaitingForSync = 8,
        CallInSync = 9,
        CallSyncLost = 10,
        CallDisconnected = 11,
        CallReleased = 12,
        CallError = 13,
        CallLost = 14,
    };

    static constexpr int RxReportSlots = 11;
    static constexpr int TxReportSlots = 6;
    using RxReport = std::array<int, RxReportSlots>;
    using TxReport = std::array<int, TxReportSlots>;

    // kind 0 codec 1, 1 codec 2, anything else the coordination line.
    TComAudioConnection(zel::CCom* com, int kind);
    ~TComAudioConnection() override;

    void attach(TComDevice* listener) override;
    void reset() override;
    bool handleEvent(const RpcParams& params) override;

    void setStatus(int newState, int newCallStatus);
    bool start(int newDirection, int newId, const std::string& newNetwork);
    bool startIfIdle(int newDirection, int newId, const std::string& newNetwork);
    void setRemoteList(const std::string& text);
    void clearRemoteList();
    void pickRemoteAddress(const RpcParams& params);

    // Call control requests (TComAudioConnection_Calls.cpp). connectCall
    // answers 0 or the device error number of the refusal (200 when unknown).
    int connectCall(const std::string& linkNetwork, const std::string& list);
    bool acceptCall(int callId, const std::string& linkNetwork);
    bool disconnectCall();

    int direction = -1; // -1 none yet, 0 outgoing, 1 incoming
    int callStatus = CallNone;
    int previousStatus = CallNone;
    bool doubleCodec = false;
    bool dualStream = false;
    bool autoBitrate = false;
    int ringCount = 0;
    std::string cause;
    std::string remoteList;
    std::array<std::string, 4> remoteAddresses;
    CodecDescriptor rxCodec;
    CodecDescriptor txCodec;
    // One row per stream; slot 0 is -1 until a report for the stream came.
    std::array<RxReport, 2> rxReports;
    std::array<TxReport, 2> txReports;
    bool relaysKnown = false;
    bool relay1 = false;
    bool relay2 = false;

private:
    bool handleRelayOut(const RpcParams& params);
    bool handleCallEvent(const std::string& eventType, const RpcParams& params);
    void handleActive(const RpcParams& params);
    bool handleDspStatus(const RpcParams& params);
    void storeCodecs(const RpcParams& params);
    void storeReport(const RpcParams& params, bool receive);
    void clearReports();
    void rebuildRemoteList();
};

/*
 * Mirrors one audio call from the device's RPC notifications. handleEvent filters each event by id
 * and network, then hands relay, call and DSP events to handlers that update the remote addresses,
 * codecs and quality reports before calling setStatus. setStatus is where state and call status
 * change and where the attached device's signals are raised, and LifeWatch guards it because a
 * receiver may delete the connection. The coordination line gets fixed GSM codecs at start and
 * skips codec parsing when active.
 */
#include "TComAudioConnection.h"

#include "Conversions.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "TComDevice.h"

#include <vector>

namespace {

const std::string kOn = "on";
const std::string kRelay1 = "relay1";
const std::string kRelay2 = "relay2";
const std::string kAutoBitrate = "auto_bitrate";
const std::string kStreamId = "stream_id";
const std::string kBchannelNo = "bchannelno";
const std::string kSb = "sb";
const std::string kNetQuality = "net-quality";
// DSP state texts matched in handleDspStatus; any other text leaves the call status unchanged.
const std::string kDspNegotiating = "negotiating";
const std::string kDspWaitingForSync = "waiting for sync";
const std::string kDspSync = "sync";
const std::string kDspSyncLost = "sync lost";

// Report keys by slot; slot 0 is always "net-quality".
const char* const kRxReportKeys[TComAudioConnection::RxReportSlots] = {
    "net-quality",   "duration", "pkts-total", "pkts-lost", "pkts-discarded", "pkts-duplicated",
    "pkts-reorderd", "jtr-avg",  "jtr-max",    "jb-curr",   "jb-mark"};
// The array sizes are the report slot counts, so key i always fills slot i of a row of matching
// length.
const char* const kTxReportKeys[TComAudioConnection::TxReportSlots] = {
    "net-quality", "duration", "pkts-total", "pkts-lost", "jtr-avg", "jtr-max"};

// Unlike has, which tests the pointer for null, this dereferences what value(key, true) gives;
// callers treat an empty result as an absent key.
const std::string& valueOf(const RpcParams& params, const std::string& key)
{
    return *params.value(key, true);
}

bool has(const RpcParams& params, const std::string& key)
{
    return params.value(key, false) != nullptr;
}

// A default descriptor with only the algorithm set to GSM.
CodecDescriptor gsmCodec()
{
    CodecDescriptor codec;
    codec.alg = CodecGSM;
    return codec;
}

// Overwrites only slots whose key is present and non-empty, so a partial report keeps earlier
// values elsewhere: a report with only net-quality 3 and pkts-lost 5 changes rx slots 0 and 3.
template <std::size_t N>
void storeRow(const RpcParams& params, std::array<int, N>& row, const char* const (&keys)[N])
{
    for (std::size_t slot = 0; slot < N; ++slot) {
        const std::string* text = params.value(keys[slot], false);
        if (text && !text->empty())
            row[slot] = toInt(*text);
    }
}

} // namespace

// Kind 0 gives AudioCodec1, 1 gives AudioCodec2, and any other value, such as 5 or -1, the
// coordination line. The report arrays have no member initializer, so clearReports sets them
// before anything reads them.
TComAudioConnection::TComAudioConnection(zel::CCom* com, int kind)
    : TComBaseConnection(com, kind == 0   ? AudioCodec1
                              : kind == 1 ? AudioCodec2
                                          : AudioCoordLine)
{
    clearReports();
}

TComAudioConnection::~TComAudioConnection() = default;

// Recomputed on every attach; a null listener makes it false. pickRemoteAddress reads it for B
// channel reports.
void TComAudioConnection::attach(TComDevice* newListener)
{
    TComBaseConnection::attach(newListener);
    doubleCodec = newListener && newListener->codecMode == 1;
}

// Every call field is cleared before setStatus, so listeners reached by its signals read an empty
// call. A signal is raised only if state or call status actually changes, or if the old status was
// ringing or in sync.
void TComAudioConnection::reset()
{
    TComBaseConnection::reset();
    autoBitrate = false;
    direction = -1;
    dualStream = false;
    ringCount = 0;
    rxCodec = CodecDescriptor();
    txCodec = CodecDescriptor();
    clearReports();
    relaysKnown = false;
    relay1 = false;
    relay2 = false;
    cause.clear();
    clearRemoteList();
    setStatus(ConnectionIdle, CallNone);
}

// Zeroes every row and puts -1 in slot 0, the marker for "no report yet for this stream".
void TComAudioConnection::clearReports()
{
    for (RxReport& row : rxReports) {
        row.fill(0);
        row[0] = -1;
    }
    for (TxReport& row : txReports) {
        row.fill(0);
        row[0] = -1;
    }
}

// The test uses the old call status, so Ringing followed by Ringing passes again and counts one
// more ring: two ring events give ringCount 2 with previousStatus Ringing. The state signal
// follows the call status signal only if that first receiver neither deleted the connection nor
// detached it.
void TComAudioConnection::setStatus(int newState, int newCallStatus)
{
    // A repeated ringing or sync is news of its own (ring count, sync regained).
    if (newCallStatus != callStatus || callStatus == CallRinging || callStatus == CallInSync) {
        previousStatus = callStatus;
        callStatus = newCallStatus;
        const bool stateChanged = newState != state;
        state = newState;
        if (callStatus == CallRinging)
            ++ringCount;
        if (listener) {
            const LifeWatch watch(this);
            listener->emitAudioCallStatusChanged(this);
            if (stateChanged && watch.alive() && listener)
                listener->emitAudioConnectionStateChanged(this);
        }
    } else if (newState != state) {
        state = newState;
        if (listener)
            listener->emitAudioConnectionStateChanged(this);
    }
}

// Does not check the state (startIfIdle does) and keeps the remote addresses and cause. If the
// call was already setting up with no call status, no signal is raised.
bool TComAudioConnection::start(int newDirection, int newId, const std::string& newNetwork)
{
    ringCount = 0;
    id = newId;
    direction = newDirection;
    network = newNetwork;
    if (type == AudioCoordLine) {
        rxCodec = gsmCodec();
        txCodec = gsmCodec();
    }
    setStatus(ConnectionSettingUp, CallNone);
    return true;
}

bool TComAudioConnection::startIfIdle(int newDirection, int newId, const std::string& newNetwork)
{
    if (state != ConnectionIdle)
        return false;
    return start(newDirection, newId, newNetwork);
}

// When splitString yields no items, the list stays cleared. remoteList keeps the full text, but
// only four addresses are stored: "a,b,c,d,e" fills slots a to d.
void TComAudioConnection::setRemoteList(const std::string& text)
{
    clearRemoteList();
    std::vector<std::string> items;
    if (splitString(text, items, ",") == 0)
        return;
    remoteList = text;
    for (std::size_t i = 0; i < items.size() && i < remoteAddresses.size(); ++i)
        remoteAddresses[i] = items[i];
}

void TComAudioConnection::clearRemoteList()
{
    remoteList.clear();
    for (std::string& address : remoteAddresses)
        address.clear();
}

// Joins the non-empty addresses with commas, dropping gaps: {"a", "", "c", ""} gives "a,c".
void TComAudioConnection::rebuildRemoteList()
{
    remoteList.clear();
    for (const std::string& address : remoteAddresses) {
        if (address.empty())
            continue;
        if (!remoteList.empty())
            remoteList += ',';
        remoteList += address;
    }
}

// Without a remote address nothing changes. Without a B channel, a stream id marks a dual stream
// and picks slot 1 for "2" and slot 0 for anything else; otherwise slot 0 and up to three further
// addresses are filled. B channel reports fill slot 0 for a double codec, or else a slot chosen by
// bus and channel. The list is rebuilt every time.
void TComAudioConnection::pickRemoteAddress(const RpcParams& params)
{
    const std::string& addr = valueOf(params, Rpc::KeyRemoteAddr);
    if (addr.empty())
        return;
    const std::string& bchannel = valueOf(params, kBchannelNo);
    if (bchannel.empty()) {
        if (has(params, kStreamId)) {
            dualStream = true;
            remoteAddresses[valueOf(params, kStreamId) == "2" ? 1 : 0] = addr;
        } else {
            remoteAddresses[0] = addr;
            // The further addresses replace earlier ones only when non-empty, so an absent field
            // keeps the earlier address.
            const std::string* more[3] = {&valueOf(params, Rpc::KeyRemoteAddr2),
                                          &valueOf(params, Rpc::KeyRemoteAddr3),
                                          &valueOf(params, Rpc::KeyRemoteAddr4)};
            for (int i = 0; i < 3; ++i) {
                if (!more[i]->empty())
                    remoteAddresses[i + 1] = *more[i];
            }
        }
    } else if (doubleCodec) {
        // The first address wins; later B channel reports do not replace it.
        if (remoteAddresses[0].empty())
            remoteAddresses[0] = addr;
    } else {
        // ISDN B channels: bus "1" holds addresses 3 and 4, the other bus 1 and 2.
        const int base = valueOf(params, kSb) == "1" ? 2 : 0;
        int slot = -1;
        if (bchannel == "1")
            slot = base;
        else if (bchannel == "2")
            slot = base + 1;
        // bus "1" with channel "2" gives slot 3. Channels other than "1" or "2" are ignored, and a
        // filled slot keeps its first address.
        if (slot >= 0 && remoteAddresses[slot].empty())
            remoteAddresses[slot] = addr;
    }
    rebuildRemoteList();
}

// The id < 0 test matters because idFromText answers -1 for a garbled id, which would otherwise
// match a connection without an id. Relay-out events skip the network check; all other events must
// name this connection's non-empty network.
bool TComAudioConnection::handleEvent(const RpcParams& params)
{
    const std::string& eventType = valueOf(params, Rpc::KeyEventType);
    if (eventType.empty() || idFromText(valueOf(params, Rpc::KeyId)) != id || id < 0)
        return false;
    if (eventType == Rpc::NotifyRelayOut)
        return handleRelayOut(params);
    const std::string& eventNetwork = valueOf(params, Rpc::KeyNetwork);
    if (eventNetwork.empty() || eventNetwork != network)
        return false;
    return handleCallEvent(eventType, params);
}

// Any text but "on", an absent key included, reads as off. The signal is raised only for the first
// report or a change, and the event counts as handled either way.
bool TComAudioConnection::handleRelayOut(const RpcParams& params)
{
    const bool on1 = valueOf(params, kRelay1) == kOn;
    const bool on2 = valueOf(params, kRelay2) == kOn;
    if (relaysKnown && on1 == relay1 && on2 == relay2)
        return true;
    relaysKnown = true;
    relay1 = on1;
    relay2 = on2;
    if (listener)
        listener->emitAudioCallRelayChanged(this);
    return true;
}

// Answers false only for event types it does not know; a DSP status event passes on its own
// answer. Call info updates the addresses without a signal, so listeners see them at the next
// status change.
bool TComAudioConnection::handleCallEvent(const std::string& eventType, const RpcParams& params)
{
    if (eventType == Rpc::NotifyCallReceived) {
        setStatus(ConnectionSettingUp, CallRinging);
    } else if (eventType == Rpc::NotifyCallRing) {
        pickRemoteAddress(params);
        setStatus(ConnectionSettingUp, CallRinging);
    } else if (eventType == Rpc::NotifyCallInfo) {
        pickRemoteAddress(params);
    } else if (eventType == Rpc::NotifyCallAutoRedial) {
        setStatus(ConnectionSettingUp, CallAutoRedial);
    } else if (eventType == Rpc::NotifyCallProceeding) {
        setStatus(ConnectionSettingUp, CallProceeding);
    } else if (eventType == Rpc::NotifyCallActive) {
        handleActive(params);
    } else if (eventType == Rpc::NotifyDspStatus) {
        return handleDspStatus(params);
    } else if (eventType == Rpc::NotifyCallDisconnected) {
        setStatus(ConnectionDisconnecting, CallDisconnected);
    } else if (eventType == Rpc::NotifyCallReleased) {
        // The cause is stored before setStatus so the receivers of the release signal can read it.
        cause = valueOf(params, Rpc::KeyCause);
        setStatus(ConnectionReleased, CallReleased);
    } else if (eventType == Rpc::NotifyCallError) {
        cause = valueOf(params, Rpc::KeyCause);
        setStatus(ConnectionReleased, CallError);
    } else if (eventType == Rpc::NotifyCallLost) {
        cause = valueOf(params, Rpc::KeyCause);
        setStatus(ConnectionReleased, CallLost);
    } else if (eventType == Rpc::NotifyTxQualityReport) {
        storeReport(params, false);
    } else if (eventType == Rpc::NotifyRxQualityReport) {
        storeReport(params, true);
    } else {
        return false;
    }
    return true;
}

// An empty or absent codec text keeps the codec already stored.
void TComAudioConnection::storeCodecs(const RpcParams& params)
{
    const std::string& rx = valueOf(params, Rpc::KeyCodecRx);
    if (!rx.empty())
        rxCodec = parseCodec(rx);
    const std::string& tx = valueOf(params, Rpc::KeyCodecTx);
    if (!tx.empty())
        txCodec = parseCodec(tx);
}

// Addresses and codecs are stored before setStatus so listeners see them with the active status.
void TComAudioConnection::handleActive(const RpcParams& params)
{
    pickRemoteAddress(params);
    if (type != AudioCoordLine) {
        // The coordination line always speaks GSM; its codecs were set at start.
        storeCodecs(params);
        // Changed only when the key is present; any value but "on" turns it off.
        if (has(params, kAutoBitrate))
            autoBitrate = valueOf(params, kAutoBitrate) == kOn;
    }
    // A coordination line goes through Active to InSync with two signals, and the second step only
    // happens if the first signal left the connection alive.
    const LifeWatch watch(this);
    setStatus(ConnectionConnected, CallActive);
    // The coordination line has no synchronisation phase of its own.
    if (watch.alive() && type == AudioCoordLine)
        setStatus(ConnectionConnected, CallInSync);
}

// An unknown DSP state still updates the addresses and counts as handled. In sync, the codecs are
// stored before the status so listeners read the negotiated ones.
bool TComAudioConnection::handleDspStatus(const RpcParams& params)
{
    pickRemoteAddress(params);
    const std::string& dspState = valueOf(params, Rpc::KeyState);
    if (dspState == kDspNegotiating) {
        setStatus(ConnectionConnected, CallNegotiating);
    } else if (dspState == kDspWaitingForSync) {
        setStatus(ConnectionConnected, CallWaitingForSync);
    } else if (dspState == kDspSync) {
        storeCodecs(params);
        setStatus(ConnectionConnected, CallInSync);
    } else if (dspState == kDspSyncLost) {
        setStatus(ConnectionConnected, CallSyncLost);
    }
    return true;
}

// A report without net-quality is dropped with no signal, so slot 0 never falls back to -1. Stream
// "2" selects row 1; any other or absent stream id selects row 0.
void TComAudioConnection::storeReport(const RpcParams& params, bool receive)
{
    if (valueOf(params, kNetQuality).empty())
        return;
    const std::size_t stream = valueOf(params, kStreamId) == "2" ? 1 : 0;
    if (receive)
        storeRow(params, rxReports[stream], kRxReportKeys);
    else
        storeRow(params, txReports[stream], kTxReportKeys);
    if (listener)
        listener->emitAudioCallStatisticChanged(this);
}

// The requests with which the program places, accepts and ends calls.
#include "TComAudioConnection.h"

#include "CCom.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"

#include <QDebug>

namespace {

// The facade ignores this argument; it is kept for the call shape.
constexpr int kIgnored = 1000;
constexpr int kTimeoutMs = 5000;
// What connectCall answers when it cannot tell a device cause: "200-unknown error".
constexpr int kUnknownCause = 200;

const std::string& valueOf(const RpcParams& params, const std::string& key)
{
    return *params.value(key, true);
}

bool replyIsOk(const RpcParams& reply)
{
    return valueOf(reply, Rpc::KeyReturn) == Rpc::ReturnOk;
}

CodecDescriptor gsmCodec()
{
    CodecDescriptor codec;
    codec.alg = CodecGSM;
    return codec;
}

// The id the device gave a call in its reply. A reply without a usable id is
// refused: taking it as 0 would register the call under an id the device
// never named, and the call's events would then find the wrong connection.
int replyId(const RpcParams& reply, const char* request)
{
    const std::string& text = valueOf(reply, Rpc::KeyId);
    const int replied = TComBaseConnection::idFromText(text);
    if (replied < 0)
        qWarning().noquote() << QStringLiteral("Call request \"%1\": the device's reply names no "
                                               "valid id (\"%2\"); nothing taken over")
                                    .arg(QLatin1String(request), QString::fromStdString(text));
    return replied;
}

// A placed or accepted call becomes the one the device named in its reply. A
// coordination line always speaks GSM, whatever the device reports.
void takeOver(TComAudioConnection& call, int newId, int direction, const std::string& linkNetwork)
{
    call.id = newId;
    call.direction = direction;
    call.ringCount = 0;
    call.network = linkNetwork;
    if (call.type == TComBaseConnection::AudioCoordLine) {
        call.rxCodec = gsmCodec();
        call.txCodec = gsmCodec();
    }
}

} // namespace

int TComAudioConnection::connectCall(const std::string& linkNetwork, const std::string& list)
{
    if (!com || state != ConnectionIdle)
        return kUnknownCause;
    setRemoteList(list);

    RpcParams message(RpcParams::DoVerb);
    message.setValue(Rpc::KeyAction, Rpc::ActionCon);
    message.setValue(Rpc::KeyCommLink, commLinkWord(type));
    message.setValue(Rpc::KeyRemoteAddr, remoteAddresses[0]);
    message.setValue(Rpc::KeyNetwork, linkNetwork);
    // Further numbers only as an unbroken run after the first.
    const std::string* const moreKeys[3] = {&Rpc::KeyRemoteAddr2, &Rpc::KeyRemoteAddr3,
                                            &Rpc::KeyRemoteAddr4};
    for (std::size_t i = 1; i < remoteAddresses.size() && !remoteAddresses[i].empty(); ++i)
        message.setValue(*moreKeys[i - 1], remoteAddresses[i]);
    // The call events fill the addresses again as the device reports them.
    clearRemoteList();

    if (com->sendSyncMsg(message, message, kIgnored, kTimeoutMs) != 0)
        return kUnknownCause;
    if (!replyIsOk(message))
        return message.causeCode();
    const int newId = replyId(message, "con");
    if (newId < 0)
        return kUnknownCause;

    takeOver(*this, newId, 0, linkNetwork);
    setStatus(ConnectionSettingUp, CallDialling);
    return 0;
}

bool TComAudioConnection::acceptCall(int callId, const std::string& linkNetwork)
{
    if (!com || state != ConnectionIdle)
        return false;
    RpcParams message(RpcParams::DoVerb);
    message.setValue(Rpc::KeyAction, Rpc::ActionConacc);
    message.setValue(Rpc::KeyId, std::to_string(callId));
    message.setValue(Rpc::KeyNetwork, linkNetwork);
    if (com->sendSyncMsg(message, message, kIgnored, kTimeoutMs) != 0 || !replyIsOk(message))
        return false;
    const int newId = replyId(message, "conacc");
    if (newId < 0)
        return false;

    takeOver(*this, newId, 1, linkNetwork);
    setStatus(ConnectionSettingUp, CallAccepting);
    return true;
}

bool TComAudioConnection::disconnectCall()
{
    if (state != ConnectionSettingUp && state != ConnectionConnected)
        return false;
    if (!disconnectById(id, network))
        return false;
    // The call stays registered until the device reports it released.
    setStatus(ConnectionDisconnecting, CallDisconnected);
    return true;
}

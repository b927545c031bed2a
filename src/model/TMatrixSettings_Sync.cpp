// Synchronisation of the routing matrix with the device: start, reset,
// reading the words and following the device's change sets.

#include "TMatrixSettings.h"

#include "AudioKeys.h"
#include "Conversions.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"

namespace {

// Every read, get and set request on the audio target waits at most five seconds.
constexpr int kTimeoutMs = 5000;

// Compares the first prefix.size() characters, so a text shorter than the prefix never matches,
// while an empty prefix matches any text.
bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The 0-based index of a numbered key ("matrix_in5" gives 4), or -1. The
// number comes from the device: check it before subtracting.
int keyIndex(const std::string& key, const std::string& prefix)
{
    // Any number below 1 gives -1, so "matrix_in0" maps to -1, which the range checks in the parse
    // methods then ignore.
    const int number = toInt(key.substr(prefix.size()));
    return number >= 1 ? number - 1 : -1;
}

// Builds the keys that readAll asks for in one request: 24 input words, 12 output masks, a mix and
// a balance word per pair (interleaved), then the options and the master gains, 44 keys in all.
std::vector<std::string> wordKeys()
{
    std::vector<std::string> keys;
    for (int n = 1; n <= TMatrixSettings::WordInputCount; ++n)
        keys.push_back(AudioKeys::MatrixIn + toString(n));
    // Key numbers are 1-based, so keys 13..24 are the mask outputs 12..23.
    for (int n = 13; n <= 24; ++n)
        keys.push_back(AudioKeys::MatrixOu + toString(n));
    for (int n = 1; n <= TMatrixSettings::HeadphonePairCount; ++n) {
        keys.push_back(AudioKeys::MatrixHp + toString(n));
        keys.push_back(AudioKeys::MatrixBa + toString(n));
    }
    // Its place in the list does not matter, because applyValues looks the options up by key
    // before anything else.
    keys.push_back(AudioKeys::MatrixOpt);
    keys.push_back(AudioKeys::MatrixMgn);
    return keys;
}

} // namespace

// If the read fails, the model stays unsubscribed and its state is not set to ready. With readNow
// false, the model starts with the nodes it already holds, for example the defaults left by reset.
bool TMatrixSettings::start(bool readNow)
{
    if (state() != StateClosed)
        reset();
    if (readNow && !readQuietly([this] { return readAll(); }))
        return false;
    setState(StateReady);
    rpc().subscribe(Rpc::NotifyAudioChangeset);
    return true;
}

// Unsubscribing comes first, so device change sets are no longer followed while the defaults
// replace the nodes.
void TMatrixSettings::reset()
{
    rpc().unsubscribe(Rpc::NotifyAudioChangeset);
    // Resetting forgets the device's matrix; it must not overwrite it. The
    // defaults switch headphone source nodes off, which would otherwise send
    // the balance words while the state is still "started".
    m_resetting = true;
    applyDefaults();
    m_resetting = false;
    TComController::reset();
}

void TMatrixSettings::applyDefaults()
{
    // blockSignals returns the previous setting; restoring it rather than unblocking leaves a
    // caller's own block in place, and the pages hear nothing of the individual default changes.
    const bool wasBlocked = blockSignals(true);
    // Options go first: clearing OptHeadphoneMixer puts the headphone pairs in balance mode for
    // the rest of the defaults.
    parseMatrixOptions("00000000");
    // Each byte 0x80 is 128, and setMasterGains turns 128 - 128 into 0 dB for each master output.
    parseMasterGains("80808080");
    for (int in = 0; in < WordInputCount; ++in)
        applyInputWord(in, 32, std::string());
    for (int i = 0; i < MaskOutputCount; ++i)
        applyOutputMask(12 + i, 0);
    for (int pair = 0; pair < HeadphonePairCount; ++pair)
        applyHeadphoneMix(6 + 2 * pair, HeadphoneMix(), true);
    blockSignals(wasBlocked);
}

// The record masks are asked for in a second request, which is sent only if the first one
// succeeded.
bool TMatrixSettings::readAll()
{
    if (!readParams(wordKeys()))
        return false;
    return readParams({AudioKeys::MatrixRec + "1", AudioKeys::MatrixRec + "2"});
}

// Values the device returns go through applyValues, as change sets do.
bool TMatrixSettings::readParams(const std::vector<std::string>& keys)
{
    return readTargetParams(Rpc::TargetAudio, keys, kTimeoutMs,
                            [this](const ValueMap& values) { return applyValues(values); });
}

bool TMatrixSettings::writeParams(const std::vector<std::string>& keys)
{
    return false;
}

// The notification is consumed (true) even when some of its values do not apply; copying into a
// std::map gives applyValues its keys in sorted order.
bool TMatrixSettings::handleInfo(const RpcParams& params)
{
    if (*params.value(Rpc::KeyInfoType) != Rpc::NotifyAudioChangeset)
        return false;
    applyValues(ValueMap(params.values.begin(), params.values.end()));
    return true;
}

bool TMatrixSettings::applyValues(const ValueMap& values)
{
    if (values.empty())
        return false;
    // The options decide how the headphone words are taken: apply them first.
    const auto opts = values.find(AudioKeys::MatrixOpt);
    if (opts != values.end())
        parseMatrixOptions(opts->second);
    bool result = true;
    for (const auto& pair : values) {
        const std::string& key = pair.first;
        const std::string& text = pair.second;
        bool ok = true;
        if (startsWith(key, AudioKeys::MatrixIn))
            ok = parseInputWord(keyIndex(key, AudioKeys::MatrixIn), text);
        else if (startsWith(key, AudioKeys::MatrixOu))
            ok = parseOutputMask(keyIndex(key, AudioKeys::MatrixOu), text);
        else if (startsWith(key, AudioKeys::MatrixHp))
            ok = parseHeadphoneMix(keyIndex(key, AudioKeys::MatrixHp), text);
        else if (startsWith(key, AudioKeys::MatrixBa))
            ok = parseBalanceWord(keyIndex(key, AudioKeys::MatrixBa), text);
        else if (startsWith(key, AudioKeys::MatrixRec))
            ok = parseRecordMask(keyIndex(key, AudioKeys::MatrixRec), text);
        else if (key == AudioKeys::MatrixMgn)
            ok = parseMasterGains(text);
        // A failed key does not stop the loop, so the other words are still applied, but the
        // result reports the failure.
        result = ok && result;
    }
    return result;
}

int TMatrixSettings::getParams(const std::vector<std::string>& keys, ValueMap& values,
                               ValueMap& refused)
{
    return getTargetParams(Rpc::TargetAudio, keys, values, refused, kTimeoutMs);
}

bool TMatrixSettings::setParam(const std::string& key, const std::string& text)
{
    return setTargetParam(Rpc::TargetAudio, key, text, kTimeoutMs);
}

// The routing matrix's words: how node changes are encoded and sent, and how
// words from the device are decoded back into the nodes.

#include "TMatrixSettings.h"

#include "AudioKeys.h"
#include "Conversions.h"
#include "MatrixWords.h"

using namespace MatrixWords;

namespace {

// Outputs 12..23 carry a "matrix_ou" mask, keyed by output + 1, so output 12 uses key number 13.
constexpr int kFirstMaskOutput = 12;
constexpr int kFirstRecordOutput = 24;

std::string numberedKey(const std::string& key, int number)
{
    return key + toString(number);
}

std::string hexWord(quint32 word, int width)
{
    return toHexString(word, width);
}

} // namespace

// ---- sending ---------------------------------------------------------------

quint16 TMatrixSettings::buildInputWord(int in) const
{
    // Inputs below FirstGainInput carry a fixed gain code, the others the code of their gain; each
    // routed output below InputWordOutputs sets bit InputWordNodeShift + ou, so outputs 0 and 2
    // set bits InputWordNodeShift and InputWordNodeShift + 2.
    quint16 word = in < FirstGainInput ? FixedGainCode : gainCode(m_inputGains[in]);
    for (int ou = 0; ou < InputWordOutputs; ++ou) {
        if (m_nodes[in][ou].on)
            word |= static_cast<quint16>(1u << (InputWordNodeShift + ou));
    }
    return word;
}

bool TMatrixSettings::sendInputWord(int in, bool send)
{
    // applyInputWord holds the busy flag while it decodes a device word, so the node changes it
    // makes return here without echoing the word; inputs from 24 on have no word.
    if (in < 0 || in >= WordInputCount || m_inputWordBusy)
        return true;
    m_inputWordBusy = true;
    const quint16 word = buildInputWord(in);
    const std::string name = toStdString(m_inputNames[in]);
    InputWord& stored = m_inputWords[in];
    bool ok = true;
    if (word != stored.word || name != stored.name) {
        if (canSend() && send) {
            ok = setParam(numberedKey(AudioKeys::MatrixIn, in + 1),
                          hexWord(word, 4) + "," + latin1ToUtf8(name));
        }
        // A failed request leaves the stored word unchanged, so the next change of that input
        // sends the difference again.
        if (ok) {
            stored.word = word;
            stored.name = name;
        }
    }
    m_inputWordBusy = false;
    return ok;
}

// This holds for both output and record masks: busy is the flag that applyMask raises for the same
// kind of mask, and the stored mask changes only when no request was needed or the request
// succeeded.
bool TMatrixSettings::sendMask(bool& busy, quint32& stored, quint32 mask, const std::string& key,
                               bool send)
{
    if (busy)
        return true;
    busy = true;
    bool ok = true;
    if (mask != stored) {
        if (canSend() && send)
            ok = setParam(key, hexWord(mask, 8));
        if (ok)
            stored = mask;
    }
    busy = false;
    return ok;
}

bool TMatrixSettings::sendOutputMask(int ou, bool send)
{
    if (ou < kFirstMaskOutput || ou >= kFirstMaskOutput + MaskOutputCount)
        return true;
    quint32 mask = 0;
    // Bit n stands for input n: routing inputs 0 and 3 gives mask 0x9, sent as "00000009".
    for (int in = 0; in < MaskInputs; ++in) {
        if (m_nodes[in][ou].on)
            mask |= 1u << in;
    }
    return sendMask(m_outputMaskBusy, m_outputMasks[ou - kFirstMaskOutput], mask,
                    numberedKey(AudioKeys::MatrixOu, ou + 1), send);
}

bool TMatrixSettings::sendRecordMask(int ou, bool send)
{
    if (ou < kFirstRecordOutput || ou >= kFirstRecordOutput + RecordOutputCount)
        return true;
    // Only the record sources are the recorder's business on the way out.
    quint32 mask = 0;
    // Nodes of other inputs on a record output never reach the device, although applyRecordMask
    // decodes every bit below MaskInputs.
    for (int in = FirstRecordSource; in <= LastRecordSource; ++in) {
        if (m_nodes[in][ou].on)
            mask |= 1u << in;
    }
    // Outputs 24 and 25 map to index 0 and 1 and to key numbers 1 and 2.
    const int index = ou - kFirstRecordOutput;
    return sendMask(m_recordMaskBusy, m_recordMasks[index], mask,
                    numberedKey(AudioKeys::MatrixRec, index + 1), send);
}

// Only the left node's gain is encoded, and one byte holds the gain code of the pair plus a flag
// for each side.
quint8 TMatrixSettings::buildHeadphoneMixByte(int in, int pair) const
{
    const int left = pairLeftOutput(pair);
    quint8 byte = gainCode(m_nodes[in][left].gain);
    if (m_nodes[in][left].on)
        byte |= MixLeftOn;
    if (m_nodes[in][left + 1].on)
        byte |= MixRightOn;
    return byte;
}

bool TMatrixSettings::updateHeadphoneMixByte(int in, int ou, bool send)
{
    if (!headphoneMixer() || !isHeadphoneOutput(ou) || in < 0 || in >= MixInputs)
        return true;
    const int pair = headphonePair(ou);
    HeadphoneMix& stored = m_headphoneMixes[pair];
    const quint8 byte = buildHeadphoneMixByte(in, pair);
    if (byte == stored.bytes[in])
        return true;
    // Inside a batch the byte is only recorded; the whole mix goes out later in one request.
    if (m_headphoneBatch) {
        stored.bytes[in] = byte;
        return true;
    }
    m_headphoneBatch = true;
    if (canSend() && send) {
        // The request carries a copy that includes the new byte. The stored mix changes only after
        // success, so a failed request leaves it as it was.
        HeadphoneMix next = stored;
        next.bytes[in] = byte;
        if (!sendHeadphoneMix(pair, next)) {
            m_headphoneBatch = false;
            return false;
        }
    }
    m_headphoneBatch = false;
    stored.bytes[in] = byte;
    return true;
}

bool TMatrixSettings::sendHeadphoneMix(int pair, const HeadphoneMix& mix)
{
    // Two hex digits per input in order: bytes 0x12 and 0x05 start the text "1205".
    std::string text;
    text.reserve(2 * MixInputs);
    for (int in = 0; in < MixInputs; ++in)
        text += hexWord(mix.bytes[in], 2);
    return setParam(numberedKey(AudioKeys::MatrixHp, pair + 1), text);
}

bool TMatrixSettings::updateBalanceWord(int in, int ou, bool send)
{
    if (headphoneMixer() || !isHeadphoneOutput(ou))
        return true;
    // Outputs at even offsets from FirstHeadphoneOutput are left sides. The first source whose
    // input on that side matches wins, and inputs that belong to no source leave the word
    // unchanged.
    const bool leftSide = (ou - FirstHeadphoneOutput) % 2 == 0;
    int source = -1;
    for (int i = 0; i < SourceCount && source < 0; ++i) {
        if ((leftSide ? Sources[i].left : Sources[i].right) == in)
            source = i;
    }
    if (source < 0)
        return true;
    const int pair = headphonePair(ou);
    // The bit is the side's select shift plus the source index, so source 2 on the right side is
    // bit RightSelectShift + 2.
    const quint16 bit =
        static_cast<quint16>(1u << ((leftSide ? LeftSelectShift : RightSelectShift) + source));
    const quint16 word = m_headphoneBalance[pair];
    const quint16 next = m_nodes[in][ou].on ? (word | bit) : static_cast<quint16>(word & ~bit);
    if (next == word)
        return true;
    m_headphoneBalance[pair] = next;
    applyBalance(pairLeftOutput(pair));
    // While applyBalanceWord decodes a device word, the stored word still follows the node but
    // nothing is sent back.
    if (m_balanceBusy)
        return true;
    m_balanceBusy = true;
    if (canSend() && send && !sendBalanceWord(pair)) {
        m_balanceBusy = false;
        return false;
    }
    m_balanceBusy = false;
    return true;
}

bool TMatrixSettings::sendBalanceWord(int pair)
{
    return setParam(numberedKey(AudioKeys::MatrixBa, pair + 1),
                    hexWord(m_headphoneBalance[pair], 4));
}

// A failed request changes nothing. Otherwise each master output takes its byte at
// masterGainShift(ou) as byte - 128 dB: 0x80 gives 0 dB and 0x7A (122) gives -6 dB.
bool TMatrixSettings::setMasterGains(quint32 word, bool send)
{
    if (word == m_masterGains)
        return true;
    if (canSend() && send && !setParam(AudioKeys::MatrixMgn, hexWord(word, 8)))
        return false;
    m_masterGains = word;
    for (int ou = 0; ou < MasterOutputs; ++ou) {
        const int byte = static_cast<int>((word >> masterGainShift(ou)) & 0xFF);
        setOutputGain(static_cast<QSelvane::Outputs>(ou), static_cast<float>(byte - 128));
    }
    return true;
}

// ---- applying words from the device ----------------------------------------

bool TMatrixSettings::parseInputWord(int index, const std::string& text)
{
    if (index < 0 || index >= WordInputCount)
        return true;
    // "wwww,name": a word whose first comma comes early is malformed.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos || comma < 4)
        return true;
    // "0123,Mic" gives word 0x0123 and the name "Mic" converted from UTF-8 to Latin-1; "12,ab" is
    // skipped by the comma check.
    const quint16 word = static_cast<quint16>(hexToUInt(text.substr(0, 4)));
    return applyInputWord(index, word, utf8ToLatin1(text.substr(comma + 1)));
}

bool TMatrixSettings::applyInputWord(int in, quint16 word, const std::string& name)
{
    if (in < 0 || in >= WordInputCount)
        return true;
    // The stored word always takes the device's value, even inside sendInputWord, so later sends
    // compare against what the device holds.
    m_inputWords[in].word = word;
    m_inputWords[in].name = name;
    if (m_inputWordBusy)
        return true;
    m_inputWordBusy = true;
    // Node changes made here that reach sendInputWord return at once because of the busy flag, so
    // the word is not sent back.
    for (int ou = 0; ou < InputWordOutputs; ++ou) {
        const bool on = (word & (1u << (InputWordNodeShift + ou))) != 0;
        if (m_nodes[in][ou].on != on)
            changeNode(in, ou, on);
    }
    m_inputNames[in] = toQString(name);
    // As in buildInputWord, only inputs from FirstGainInput carry a gain in their word.
    if (in >= FirstGainInput)
        setInputGain(static_cast<QSelvane::Inputs>(in), gainFromCode(word));
    m_inputWordBusy = false;
    return true;
}

// Only the inputs below MaskInputs are decoded; a node is changed only when its bit differs.
bool TMatrixSettings::applyMask(bool& busy, int ou, quint32 mask)
{
    if (busy)
        return true;
    busy = true;
    for (int in = 0; in < MaskInputs; ++in) {
        const bool on = (mask & (1u << in)) != 0;
        if (m_nodes[in][ou].on != on)
            changeNode(in, ou, on);
    }
    busy = false;
    return true;
}

// Masks are unsigned words: read unsigned, so that bit 31 (which carries no
// input) cannot saturate the mask into "every input routed".
bool TMatrixSettings::parseOutputMask(int index, const std::string& text)
{
    // The index is the key number minus one, which is the output itself: "matrix_ou13" gives
    // output 12. Text shorter than 8 digits is ignored, and characters after the eighth are
    // ignored too.
    if (index < kFirstMaskOutput || index >= kFirstMaskOutput + MaskOutputCount
        || text.size() < 8)
        return true;
    return applyOutputMask(index, hexToUInt(text.substr(0, 8)));
}

bool TMatrixSettings::applyOutputMask(int ou, quint32 mask)
{
    if (ou < kFirstMaskOutput || ou >= kFirstMaskOutput + MaskOutputCount)
        return true;
    m_outputMasks[ou - kFirstMaskOutput] = mask;
    return applyMask(m_outputMaskBusy, ou, mask);
}

bool TMatrixSettings::parseRecordMask(int index, const std::string& text)
{
    if (index < 0 || index >= RecordOutputCount || text.size() < 8)
        return true;
    return applyRecordMask(kFirstRecordOutput + index, hexToUInt(text.substr(0, 8)));
}

bool TMatrixSettings::applyRecordMask(int ou, quint32 mask)
{
    if (ou < kFirstRecordOutput || ou >= kFirstRecordOutput + RecordOutputCount)
        return true;
    m_recordMasks[ou - kFirstRecordOutput] = mask;
    return applyMask(m_recordMaskBusy, ou, mask);
}

// Each changed byte is stored even in balance mode, but nodes follow it only in mixer mode. Both
// nodes of the pair take the decoded gain, and a byte with only MixLeftOn set routes the left
// output and unroutes the right one.
bool TMatrixSettings::parseHeadphoneMix(int index, const std::string& text)
{
    if (index < 0 || index >= HeadphonePairCount || text.size() < 2 * MixInputs)
        return true;
    const int left = pairLeftOutput(index);
    HeadphoneMix& stored = m_headphoneMixes[index];
    for (int in = 0; in < MixInputs; ++in) {
        const quint8 byte = static_cast<quint8>(hexToUInt(text.substr(2 * in, 2)) & 0xFF);
        if (byte == stored.bytes[in])
            continue;
        stored.bytes[in] = byte;
        if (m_headphoneBatch || !headphoneMixer())
            continue;
        // The batch flag keeps the node changes from reaching updateHeadphoneMixByte's send path,
        // which would echo the mix.
        m_headphoneBatch = true;
        const float gain = gainFromCode(byte);
        setNodeRecord(in, left, Node{(byte & MixLeftOn) != 0, gain}, true);
        setNodeRecord(in, left + 1, Node{(byte & MixRightOn) != 0, gain}, true);
        m_headphoneBatch = false;
    }
    return true;
}

// Unlike parseHeadphoneMix, every input's byte is applied, whether or not it changed; store false
// makes the nodes follow a mix without replacing the stored one.
bool TMatrixSettings::applyHeadphoneMix(int ou, const HeadphoneMix& mix, bool store)
{
    if (!isHeadphoneOutput(ou))
        return true;
    const int pair = headphonePair(ou);
    const int left = pairLeftOutput(pair);
    if (store)
        m_headphoneMixes[pair] = mix;
    if (m_headphoneBatch)
        return true;
    m_headphoneBatch = true;
    for (int in = 0; in < MixInputs; ++in) {
        const quint8 byte = mix.bytes[in];
        const float gain = gainFromCode(byte);
        setNodeRecord(in, left, Node{(byte & MixLeftOn) != 0, gain}, true);
        setNodeRecord(in, left + 1, Node{(byte & MixRightOn) != 0, gain}, true);
    }
    m_headphoneBatch = false;
    return true;
}

bool TMatrixSettings::parseBalanceWord(int index, const std::string& text)
{
    if (index < 0 || index >= HeadphonePairCount || text.size() < 4)
        return true;
    // The word is clamped before it is compared, so a value the clamp changes is taken in its
    // clamped form. In mixer mode it is only stored.
    const quint16 word = clampBalance(static_cast<quint16>(hexToUInt(text.substr(0, 4))));
    if (word == m_headphoneBalance[index])
        return true;
    m_headphoneBalance[index] = word;
    if (!headphoneMixer()) {
        const int left = pairLeftOutput(index);
        applyBalanceWord(left, word, true);
        emit outputBalanceChanged(static_cast<QSelvane::Outputs>(left));
    }
    return true;
}

void TMatrixSettings::applyBalanceWord(int ou, quint16 word, bool store)
{
    if (!isHeadphoneOutput(ou))
        return;
    const int pair = headphonePair(ou);
    const int left = pairLeftOutput(pair);
    const int right = left + 1;
    if (store)
        m_headphoneBalance[pair] = clampBalance(word);
    if (m_balanceBusy)
        return;
    m_balanceBusy = true;
    // Each source's left select bit routes its left input to the left output, and its right select
    // bit routes its right input to the right output.
    for (int i = 0; i < SourceCount; ++i) {
        const Source& src = Sources[i];
        const bool leftOn = (word & (1u << (LeftSelectShift + i))) != 0;
        const bool rightOn = (word & (1u << (RightSelectShift + i))) != 0;
        if (m_nodes[src.left][left].on != leftOn)
            changeNode(src.left, left, leftOn);
        if (m_nodes[src.right][right].on != rightOn)
            changeNode(src.right, right, rightOn);
    }
    applyBalance(left);
    m_balanceBusy = false;
}

// send is false, so a value that came from the device is not written back to it; text shorter than
// 8 digits is ignored.
bool TMatrixSettings::parseMasterGains(const std::string& text)
{
    if (text.size() < 8)
        return true;
    setMasterGains(hexToUInt(text.substr(0, 8)), false);
    return true;
}

// Options applied from the device are not sent back, and text shorter than 8 digits is ignored.
bool TMatrixSettings::parseMatrixOptions(const std::string& text)
{
    if (text.size() < 8)
        return true;
    setMatrixOptions(hexToUInt(text.substr(0, 8)), false);
    return true;
}

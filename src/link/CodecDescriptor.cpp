/*
 * Converts between codec text of the form "name/samplerate/mode/bitrate[/extra]" and a
 * CodecDescriptor. Two name tables are indexed by the enum values, so converting in either
 * direction is an array lookup or a linear search. parseCodec fills defaults for fixed-setting
 * algorithms before it reads any details. codecToString writes the details only where
 * codecHasDetails says the algorithm carries them, so a fixed-setting codec goes back out as its
 * name alone.
 */
#include "CodecDescriptor.h"

#include "Conversions.h"

#include <list>

namespace {

// The position of each name must equal its CodecAlgorithm value, because codecName and
// codecFromName index this table by that value.
const char* const AlgorithmNames[CodecAlgorithmCount] = {
    "PCMA",        "PCMU",          "G711",    "G722",   "G722-SRT", "G722-H242",
    "G722-H221",   "4SB",           "MPA2",    "MPA2P",  "TDAC",     "TDAC_G722",
    "G722_TDAC",   "CELP",          "AAC-lbr", "AAC-he", "AAC-hev2", "GSM",
    "Phone",       "OPUS",          "L16",     "L20",    "L24",      "AAC-lbr-loas",
    "AAC-he-loas", "AAC-hev2-loas", "MPA3",    "AAC-ld", "AAC-eld"};

const char* const ChannelModeNames[] = {"mono", "dmono", "stereo", "jstereo"};
const int ChannelModeCount = int(sizeof ChannelModeNames / sizeof ChannelModeNames[0]);

// A name alone stands for the algorithm's usual setting.
void applyDefaults(CodecDescriptor& codec)
{
    switch (codec.alg) {
    case CodecPCMA:
    case CodecPCMU:
    case CodecG711:
    case CodecG722:
    case CodecG722SRT:
    case CodecG722H242:
    case CodecG722H221:
        codec.samplerate = 48000;
        codec.bitrate = 64000;
        break;
    case CodecTDAC:
        codec.samplerate = 32000;
        codec.bitrate = 64000;
        break;
    case CodecTDACG722:
    case CodecG722TDAC:
        codec.bitrate = 64000;
        break;
    case CodecCELP:
        codec.samplerate = 16000;
        codec.bitrate = 24000;
        break;
    default:
        break;
    }
}

} // namespace

bool codecHasDetails(const CodecDescriptor& codec)
{
    switch (codec.alg) {
    case Codec4SB:
    case CodecMPA2:
    case CodecMPA2P:
    case CodecAACLbr:
    case CodecAACHe:
    case CodecAACHev2:
        return true;
    case CodecCELP:
        return codec.extra >= 0;
    default:
        // OPUS through AAC-eld (values 19 to 28) carry details; GSM and Phone (17 and 18) do not.
        // An unknown algorithm (-1) also falls here and gives false.
        return codec.alg >= CodecOPUS && codec.alg <= CodecAACEld;
    }
}

std::string codecName(int alg)
{
    if (alg < 0 || alg >= CodecAlgorithmCount)
        return std::string();
    return AlgorithmNames[alg];
}

int codecFromName(const std::string& text)
{
    for (int i = 0; i < CodecAlgorithmCount; ++i) {
        if (text == AlgorithmNames[i])
            return i;
    }
    return CodecNone;
}

std::string channelModeName(int mode)
{
    if (mode < 0 || mode >= ChannelModeCount)
        return std::string();
    return ChannelModeNames[mode];
}

int channelModeFromName(const std::string& text)
{
    for (int i = 0; i < ChannelModeCount; ++i) {
        if (text == ChannelModeNames[i])
            return i;
    }
    return ChannelModeNone;
}

CodecDescriptor parseCodec(const std::string& text)
{
    CodecDescriptor codec;
    std::list<std::string> parts;
    if (splitString(text, parts, "/") == 0)
        return codec;

    auto part = parts.begin();
    codec.alg = codecFromName(*part);
    applyDefaults(codec);
    // A name alone, or an unknown name, stops here. For example, "TDAC" yields samplerate 32000,
    // bitrate 64000 and mono mode.
    if (parts.size() < 4 || codec.alg == CodecNone)
        return codec;

    // The parts are read in order: "MPA2/48000/stereo/128000" gives samplerate 48000, mode 2 and
    // bitrate 128000.
    codec.samplerate = toLong(*++part);
    codec.mode = channelModeFromName(*++part);
    codec.bitrate = toLong(*++part);
    if (++part != parts.end()) {
        // CELP writes its extra value behind a "P"; the first character goes
        // whatever it is.
        codec.extra = codec.alg == CodecCELP ? toShort(part->substr(1)) : toShort(*part);
    }
    return codec;
}

std::string codecToString(const CodecDescriptor& codec)
{
    // For an unknown algorithm this name is empty, and codecHasDetails is false for it, so the
    // result is "".
    std::string text = codecName(codec.alg);
    if (!codecHasDetails(codec))
        return text;

    text += '/';
    text += toString(codec.samplerate);
    text += '/';
    text += channelModeName(codec.mode);
    text += '/';
    text += toString(codec.bitrate);

    // MPEG always carries its extra value, "/-1" when none was given: the
    // device reads that as no extra value, so a codec read without one goes
    // back meaning the same (parseCodec gives -1 for both forms).
    if (codec.alg == CodecMPA2) {
        text += '/';
        text += toString(qint32(codec.extra));
    } else if (codec.alg == CodecCELP) {
        text += "/P";
        text += toString(qint32(codec.extra));
    } else if (codec.alg == CodecMPA2P && codec.extra > 0) {
        text += '/';
        text += toString(qint32(codec.extra));
    }
    return text;
}

bool codecEquals(const CodecDescriptor& a, const CodecDescriptor& b)
{
    // The extra value is compared too, so an extra of -1 and an extra of 0 make two codecs
    // unequal.
    return a.alg == b.alg && a.mode == b.mode && a.samplerate == b.samplerate &&
           a.bitrate == b.bitrate && a.extra == b.extra;
}

qint16 parseCodecExtra(const std::string& text)
{
    // For example, "P12" and "12" both give 12.
    if (!text.empty() && text[0] == 'P')
        return toShort(text.substr(1));
    return toShort(text);
}

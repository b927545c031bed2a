#pragma once

// A codec setting as the device writes it: the algorithm name alone, or
// "name/samplerate/mode/bitrate[/extra]".

#include <QtGlobal>

#include <string>

enum CodecAlgorithm
{
    CodecNone = -1,
    CodecPCMA = 0,
    CodecPCMU = 1,
    CodecG711 = 2,
    CodecG722 = 3,
    CodecG722SRT = 4,
    CodecG722H242 = 5,
    CodecG722H221 = 6,
    Codec4SB = 7,
    CodecMPA2 = 8,
    CodecMPA2P = 9,
    CodecTDAC = 10,
    CodecTDACG722 = 11,
    CodecG722TDAC = 12,
    CodecCELP = 13,
    CodecAACLbr = 14,
    CodecAACHe = 15,
    CodecAACHev2 = 16,
    CodecGSM = 17,
    CodecPhone = 18,
    CodecOPUS = 19,
    CodecL16 = 20,
    CodecL20 = 21,
    CodecL24 = 22,
    CodecAACLbrLoas = 23,
    CodecAACHeLoas = 24,
    CodecAACHev2Loas = 25,
    CodecMPA3 = 26,
    CodecAACLd = 27,
    CodecAACEld = 28,
    CodecAlgorithmCount = 29
};

enum ChannelMode
{
    ChannelModeNone = -1,
    MonoMode = 0,
    DualMonoMode = 1,
    StereoMode = 2,
    JointStereoMode = 3
};

// Plain record, copied by value. The fields are ints rather than the enums
// because device text can name an algorithm or mode we do not know (-1).
struct CodecDescriptor
{
    qint32 alg = CodecNone; // CodecAlgorithm, -1 when not recognised
    qint32 samplerate = -1; // Hz, -1 when not given
    qint32 mode = MonoMode; // ChannelMode, -1 when the text names none
    qint32 bitrate = -1;    // bit/s, -1 when not given
    qint16 extra = -1;      // algorithm-specific, -1 when not given
};

// Wire name of an algorithm; empty for values outside 0..28.
std::string codecName(int alg);
// The algorithm whose wire name equals text exactly (case included), else -1.
int codecFromName(const std::string& text);
// "mono", "dmono", "stereo" or "jstereo"; empty for any other value.
std::string channelModeName(int mode);
// 0..3 for an exact match, else -1.
int channelModeFromName(const std::string& text);

CodecDescriptor parseCodec(const std::string& text);
// Whether the codec carries its rate, mode and bit rate: the algorithms that
// run at one fixed setting are named alone, in the codec text and on screen.
bool codecHasDetails(const CodecDescriptor& codec);
// The codec text of a descriptor. MPEG (MPA2) always writes its extra value,
// "/-1" when none was given; the other algorithms leave an absent one out.
std::string codecToString(const CodecDescriptor& codec);
bool codecEquals(const CodecDescriptor& a, const CodecDescriptor& b);
// An extra value as typed: a leading "P" is skipped; empty reads as 0.
qint16 parseCodecExtra(const std::string& text);

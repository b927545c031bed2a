#pragma once

// Bit layouts shared by the routing matrix's words (see TMatrixSettings).

#include <QtGlobal>

namespace MatrixWords {

// The gain that means "off" in every gain code.
constexpr float OffGain = -160.0f;

// Gains travel as whole dB; truncate toward zero without leaving int's range
// (a NaN or an absurd gain must not turn into undefined behaviour).
inline int truncGain(float dB)
{
    if (!(dB > -1.0e6f))
        return -1000000;
    if (dB > 1.0e6f)
        return 1000000;
    return static_cast<int>(dB);
}

// 6-bit gain code: gain + 32, 0 for off. Only the low 6 bits travel, so the
// code holds -31..+31 dB; the device's own ranges stay well inside.
inline quint8 gainCode(float dB)
{
    if (dB == OffGain)
        return 0;
    return static_cast<quint8>((truncGain(dB) + 32) & 0x3F);
}

inline float gainFromCode(unsigned code)
{
    code &= 0x3F;
    return code == 0 ? OffGain : static_cast<float>(static_cast<int>(code) - 32);
}

// Input word: bits 0..5 gain code, bits 6..10 the nodes on outputs 0..4.
constexpr int InputWordNodeShift = 6;
constexpr int InputWordOutputs = 5;
// Inputs 0..3 have analog gains of their own; their matrix gain is not carried.
constexpr int FirstGainInput = 4;
constexpr quint16 FixedGainCode = 32;

// Masks carry inputs 0..28; record masks are sent with the record sources only.
constexpr int MaskInputs = 29;
constexpr int FirstRecordSource = 19;
constexpr int LastRecordSource = 28;

// Full mix: one byte per input 0..29.
constexpr int MixInputs = 30;
constexpr quint8 MixLeftOn = 0x40;
constexpr quint8 MixRightOn = 0x80;

// Headphone pairs: outputs 6/7, 8/9, 10/11.
constexpr int FirstHeadphoneOutput = 6;
constexpr int LastHeadphoneOutput = 11;
inline bool isHeadphoneOutput(int ou)
{
    return ou >= FirstHeadphoneOutput && ou <= LastHeadphoneOutput;
}
inline int headphonePair(int ou) { return (ou - FirstHeadphoneOutput) / 2; }
inline int pairLeftOutput(int pair) { return FirstHeadphoneOutput + 2 * pair; }

// Balance word: bits 0..3 balance, 4..9 left selection, 10..15 right selection.
constexpr quint16 BalanceMask = 0x000F;
constexpr unsigned MaxBalance = 12;
constexpr quint16 DefaultBalanceWord = 6;
constexpr int LeftSelectShift = 4;
constexpr int RightSelectShift = 10;
constexpr int SourceCount = 6;

struct Source
{
    int left;
    int right;
    int column; // 0 first (sent to the far end), 1 second (received from it)
};

constexpr Source Sources[SourceCount] = {
    {24, 25, 0}, // stream 1 sent
    {20, 21, 1}, // stream 1 received
    {26, 27, 0}, // stream 2 sent
    {22, 23, 1}, // stream 2 received
    {28, 28, 0}, // voice sent
    {19, 19, 1}, // voice received
};

// dB of the first and second column for balance 0..12 (6 is the middle).
constexpr float BalanceTable[MaxBalance + 1][2] = {
    {-160, 0}, {-30, -1}, {-24, -2}, {-18, -3}, {-14, -4}, {-10, -5}, {-6, -6},
    {-5, -10}, {-4, -14}, {-3, -18}, {-2, -24}, {-1, -30}, {0, -160},
};

// A received balance above 12 is taken as 12.
inline quint16 clampBalance(quint16 word)
{
    if ((word & BalanceMask) > MaxBalance)
        word = static_cast<quint16>((word & ~BalanceMask) | MaxBalance);
    return word;
}

// Master gains: byte 0 outputs 0/1, byte 1 outputs 2/3, byte 2 output 4,
// each gain + 128; byte 3 belongs to the device.
constexpr int MasterOutputs = 5;
inline int masterGainShift(int ou) { return ou <= 1 ? 0 : ou <= 3 ? 8 : 16; }

} // namespace MatrixWords

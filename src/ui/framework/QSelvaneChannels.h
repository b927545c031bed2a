#pragma once

// The channel numbers of the device's routing matrix. The device model uses
// them as plain numbers, so this header stays free of any dependency: the
// model includes it without linking the UI.

namespace QSelvane {

// Matrix inputs 0..31. The same numbers 0..30 index the array of audio levels
// (0..23 the inputs, 24..30 the send and line-output levels).
enum Inputs : int
{
    InputMic1 = 0,
    InputMic2 = 1,
    InputMicA = 2,
    InputMicB = 3,
    InputAes3L = 4,
    InputAes3R = 5,
    InputAes67Tb1 = 6,
    InputAes67Tb2 = 7,
    InputAes67Tb3 = 8,
    InputAes67Tb4 = 9,
    InputAes67Tb5 = 10,
    InputAes67Tb6 = 11,
    InputAes67Tb7 = 12,
    InputAes67Tb8 = 13,
    InputUsbL = 14,
    InputUsbR = 15,
    InputPlayerL = 16,
    InputPlayerR = 17,
    InputSpare = 18,
    InputVoiceRx = 19,
    InputStream1RxL = 20,
    InputStream1RxR = 21,
    InputStream2RxL = 22,
    InputStream2RxR = 23,
    InputStream1TxL = 24,
    InputStream1TxR = 25,
    InputStream2TxL = 26,
    InputStream2TxR = 27,
    InputVoiceTx = 28,
    InputLine1 = 29,
    InputLine2 = 30,
    Input31 = 31
};

// Matrix outputs 0..33.
enum Outputs : int
{
    OutputStream1L = 0,
    OutputStream1R = 1,
    OutputStream2L = 2,
    OutputStream2R = 3,
    OutputVoice = 4,
    Output5 = 5,
    OutputHeadphone1L = 6,
    OutputHeadphone1R = 7,
    OutputHeadphone2L = 8,
    OutputHeadphone2R = 9,
    OutputHeadphone3L = 10,
    OutputHeadphone3R = 11,
    OutputLine1 = 12,
    OutputLine2 = 13,
    OutputAes67Ch1 = 14,
    OutputAes67Ch2 = 15,
    OutputAes67Ch3 = 16,
    OutputAes67Ch4 = 17,
    OutputAes67Ch5 = 18,
    OutputAes67Ch6 = 19,
    OutputAes67Ch7 = 20,
    OutputAes67Ch8 = 21,
    OutputUsbL = 22,
    OutputUsbR = 23,
    OutputRecorderL = 24,
    OutputRecorderR = 25,
    Output26 = 26,
    Output27 = 27,
    Output28 = 28,
    Output29 = 29,
    Output30 = 30,
    Output31 = 31,
    Output32 = 32,
    Output33 = 33
};

constexpr int InputCount = 32;
constexpr int OutputCount = 34;

} // namespace QSelvane

#pragma once

// The channel strips of the audio and mixer pages: one constant table per
// page layout, a row per strip in the order the page places them, naming the
// matrix input or output the strip acts on, the audio level it shows and its
// caption. And the input predicates with which every one of these pages
// decides which inputs the connected device offers.
//
// Levels are indexed by QSelvane::Inputs: 0..23 the input levels, 24..30 the
// send and line-output levels (InputStream1TxL .. InputLine2). Captions are
// translated once, in the context of the page class that shows them; a "\n"
// is a line break (the pages show captions in word-wrapping labels).
//
// The tables are built on first use (after the application object exists, so
// that a translator installed at start-up applies) and never change.

#include "QSelvaneChannels.h"

#include <QString>

#include <array>

namespace QSelvane {

// A gain knob of the audio page.
struct AudioStripDef
{
    int x; // top-left of the knob widget on the page's content frame
    int y;
    int minimum;
    int maximum;
    int value;  // shown before the device has reported one
    int input;  // the QSelvane::Inputs the knob sets, or -1
    int output; // the QSelvane::Outputs the knob sets, or -1
    int level;  // the level the bars show (and level + 1 when stereo)
    bool stereo;
    QString label;
};

// A source column of the mixer input page.
struct InputColumnDef
{
    int left;  // routed to the even output of a pair, and to a mono output
    int right; // routed to the odd output of a pair; left for a mono source
    QString label;
};

// A source row of the mixer output pages.
struct MatrixRowDef
{
    int input;
    QString label;
};

// A knob of the headphone mixer pages.
struct MonitorStripDef
{
    int x;
    int y;
    int input;   // the left or only input
    int level;   // the level of the left or only channel
    bool stereo; // stands for input and input + 1, levels level and level + 1
    QString label;
};

constexpr int AudioStripCount = 20;
constexpr int InputColumnCount = 19;
constexpr int Output1RowCount = 28;
constexpr int Output2RowCount = 20;
constexpr int MonitorStripCount = 22;

// Row groups of audioStrips.
constexpr int FirstAnalogInputStrip = 0;  // rows 0..3: MIC 1, MIC 2, MIC A, MIC B
constexpr int FirstLineOutputStrip = 4;   // rows 4..5: LINE 1, LINE 2
constexpr int FirstDigitalInputStrip = 6; // rows 6..16: AES3, USB, AES67 1..8
constexpr int FirstMasterStrip = 17;      // rows 17..19: Stream 1, Stream 2, Voice

const std::array<AudioStripDef, AudioStripCount>& audioStrips();
const std::array<InputColumnDef, InputColumnCount>& inputColumns();
const std::array<MatrixRowDef, Output1RowCount>& output1Rows();
const std::array<MatrixRowDef, Output2RowCount>& output2Rows();
const std::array<MonitorStripDef, MonitorStripCount>& monitorStrips();

// MIC A, MIC B, AES3 L/R and AES67 TB1..TB8: present only on a docked device.
inline bool isOptionalInput(int in)
{
    return in >= InputMicA && in <= InputAes67Tb8;
}

// AES67 TB1..TB8: also need the AES67 module.
inline bool isAes67Input(int in)
{
    return in >= InputAes67Tb1 && in <= InputAes67Tb8;
}

// The spare input is never enabled and has no row in any table.
inline bool isSpareInput(int in)
{
    return in == InputSpare;
}

// Player L and R: the recorder's playback.
inline bool isPlayerInput(int in)
{
    return in == InputPlayerL || in == InputPlayerR;
}

// The connected device reports no recorder, so it has no player either.
// Evaluated against the device's options at the moment of the call.
bool isPlayerUnavailable();

// Player L and R of a device without recorder.
bool isPlayerInputUnavailable(int in);

} // namespace QSelvane

/*
 * Builds, each on its first call, the constant layout tables that the audio and mixer pages read.
 * Every accessor holds a function-local static filled by a lambda or by outputRows, so captions
 * are translated once, in the context of the page class named beside the table. Every later call
 * returns a reference to the same array. Both mixer output tables come from kOutputRows, while the
 * player predicates read the device's options on each call instead of fixing them in a table.
 */
#include "QSelvaneAudioChannels.h"

#include "TComDevice.h"

#include <QCoreApplication>

namespace QSelvane {

namespace {

// Takes the translation context as an argument, so each table's captions go into the context of
// the page that shows them; QCoreApplication::translate returns the source text when no installed
// translator has it.
QString tr(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

// Rows of the mixer output tables; the second page shows the first 20.
struct RowText
{
    // The matrix input the row acts on; rows follow page order, not input order, so row 6 is input
    // 24.
    int input;
    const char* label;
};

// Row i is row i of both output pages; output 2 stops after row 19, USB R, so it has no AES67
// rows.
constexpr RowText kOutputRows[Output1RowCount] = {
    {0, "MIC 1"},           {1, "MIC 2"},           {2, "MIC A"},           {3, "MIC B"},
    {4, "AES3 L"},          {5, "AES3 R"},          {24, "Stream\n1 Tx L"}, {25, "Stream\n1 Tx R"},
    {26, "Stream\n2 Tx L"}, {27, "Stream\n2 Tx R"}, {28, "Voice\nTx"},      {20, "Stream\n1 Rx L"},
    {21, "Stream\n1 Rx R"}, {22, "Stream\n2 Rx L"}, {23, "Stream\n2 Rx R"}, {19, "Voice\nRx"},
    {16, "Player L"},       {17, "Player R"},       {14, "USB L"},          {15, "USB R"},
    {6, "AES67\nTB1"},      {7, "AES67\nTB2"},      {8, "AES67\nTB3"},      {9, "AES67\nTB4"},
    {10, "AES67\nTB5"},     {11, "AES67\nTB6"},     {12, "AES67\nTB7"},     {13, "AES67\nTB8"},
};

// Copies the first N rows with their captions translated in the given context; N is at most
// Output1RowCount for both callers (28 and 20), which keeps i inside kOutputRows.
template <std::size_t N> std::array<MatrixRowDef, N> outputRows(const char* context)
{
    std::array<MatrixRowDef, N> rows;
    for (std::size_t i = 0; i < N; ++i)
        rows[i] = MatrixRowDef{kOutputRows[i].input, tr(context, kOutputRows[i].label)};
    return rows;
}

} // namespace

// The static is built once, on the first call, by the lambda invoked in its initialiser; later
// calls only return the reference.
const std::array<AudioStripDef, AudioStripCount>& audioStrips()
{
    static const std::array<AudioStripDef, AudioStripCount> table = [] {
        const char* const page = "QSelvaneAudioPage";
        // x, y, minimum, maximum, value, input, output, level, stereo, label
        return std::array<AudioStripDef, AudioStripCount>{{
            {0, 42, -10, 42, 0, 0, -1, 0, false, tr(page, "MIC 1")},
            {160, 42, -10, 42, 0, 1, -1, 1, false, tr(page, "MIC 2")},
            {320, 42, -10, 42, 0, 2, -1, 2, false, tr(page, "MIC A")},
            {480, 42, -10, 42, 0, 3, -1, 3, false, tr(page, "MIC B")},
            {960, 42, 4, 22, 16, -1, 12, 29, false, tr(page, "LINE 1")},
            {1120, 42, 4, 22, 16, -1, 13, 30, false, tr(page, "LINE 2")},
            {0, 282, -30, 16, 0, 4, -1, 4, false, tr(page, "AES3 L")},
            {160, 282, -30, 16, 0, 5, -1, 5, false, tr(page, "AES3 R")},
            {320, 282, -30, 16, 0, 14, -1, 14, true, tr(page, "USB")},
            {480, 282, -30, 16, 0, 6, -1, 6, false, tr(page, "AES67 1")},
            {640, 282, -30, 16, 0, 7, -1, 7, false, tr(page, "AES67 2")},
            {800, 282, -30, 16, 0, 8, -1, 8, false, tr(page, "AES67 3")},
            {960, 282, -30, 16, 0, 9, -1, 9, false, tr(page, "AES67 4")},
            {1120, 282, -30, 16, 0, 10, -1, 10, false, tr(page, "AES67 5")},
            {0, 444, -30, 16, 0, 11, -1, 11, false, tr(page, "AES67 6")},
            {160, 444, -30, 16, 0, 12, -1, 12, false, tr(page, "AES67 7")},
            {320, 444, -30, 16, 0, 13, -1, 13, false, tr(page, "AES67 8")},
            {640, 502, -12, 12, 0, -1, 0, 24, true, tr(page, "Stream 1")},
            {800, 502, -12, 12, 0, -1, 2, 26, true, tr(page, "Stream 2")},
            {960, 502, -12, 12, 0, -1, 4, 28, false, tr(page, "Voice")},
        }};
    }();
    return table;
}

const std::array<InputColumnDef, InputColumnCount>& inputColumns()
{
    // Mono sources repeat one input for both sides, as MIC 1 with 0 and 0; Stream 1 Rx gives 20 to
    // even outputs and 21 to odd ones.
    static const std::array<InputColumnDef, InputColumnCount> table = [] {
        const char* const page = "QSelvaneMixerInputPage";
        return std::array<InputColumnDef, InputColumnCount>{{
            {0, 0, tr(page, "MIC 1")},          {1, 1, tr(page, "MIC 2")},
            {2, 2, tr(page, "MIC A")},          {3, 3, tr(page, "MIC B")},
            {4, 4, tr(page, "AES3 L")},         {5, 5, tr(page, "AES3 R")},
            {20, 21, tr(page, "Stream\n1 Rx")}, {22, 23, tr(page, "Stream\n2 Rx")},
            {19, 19, tr(page, "Voice\nRx")},    {16, 17, tr(page, "Player")},
            {14, 15, tr(page, "USB")},          {6, 6, tr(page, "AES67\nTB1")},
            {7, 7, tr(page, "AES67\nTB2")},     {8, 8, tr(page, "AES67\nTB3")},
            {9, 9, tr(page, "AES67\nTB4")},     {10, 10, tr(page, "AES67\nTB5")},
            {11, 11, tr(page, "AES67\nTB6")},   {12, 12, tr(page, "AES67\nTB7")},
            {13, 13, tr(page, "AES67\nTB8")},
        }};
    }();
    return table;
}

const std::array<MatrixRowDef, Output1RowCount>& output1Rows()
{
    // Same rows as the first 20 of output2Rows, but each table is translated in its own page's
    // context, so a caption can read differently on the two pages.
    static const auto table = outputRows<Output1RowCount>("QSelvaneMixerOutput1Page");
    return table;
}

const std::array<MatrixRowDef, Output2RowCount>& output2Rows()
{
    static const auto table = outputRows<Output2RowCount>("QSelvaneMixerOutput2Page");
    return table;
}

const std::array<MonitorStripDef, MonitorStripCount>& monitorStrips()
{
    // In every row here input equals level; a stereo row such as Player at 16 also stands for
    // input and level 17.
    static const std::array<MonitorStripDef, MonitorStripCount> table = [] {
        const char* const page = "QSelvaneMixerMonitoring2Page";
        // x, y, input, level, stereo, label
        return std::array<MonitorStripDef, MonitorStripCount>{{
            {5, 30, 0, 0, false, tr(page, "MIC 1")},
            {165, 30, 1, 1, false, tr(page, "MIC 2")},
            {325, 30, 2, 2, false, tr(page, "MIC A")},
            {485, 30, 3, 3, false, tr(page, "MIC B")},
            {645, 30, 4, 4, false, tr(page, "AES3 L")},
            {805, 30, 5, 5, false, tr(page, "AES3 R")},
            {965, 30, 16, 16, true, tr(page, "Player")},
            {5, 200, 24, 24, true, tr(page, "Stream 1\nTx")},
            {165, 200, 26, 26, true, tr(page, "Stream 2\nTx")},
            {325, 200, 28, 28, false, tr(page, "Voice\nTx")},
            {485, 200, 20, 20, true, tr(page, "Stream 1\nRx")},
            {645, 200, 22, 22, true, tr(page, "Stream 2\nRx")},
            {805, 200, 19, 19, false, tr(page, "Voice\nRx")},
            {965, 200, 14, 14, true, tr(page, "USB")},
            {5, 370, 6, 6, false, tr(page, "AES67\nTB1")},
            {165, 370, 7, 7, false, tr(page, "AES67\nTB2")},
            {325, 370, 8, 8, false, tr(page, "AES67\nTB3")},
            {485, 370, 9, 9, false, tr(page, "AES67\nTB4")},
            {645, 370, 10, 10, false, tr(page, "AES67\nTB5")},
            {805, 370, 11, 11, false, tr(page, "AES67\nTB6")},
            {965, 370, 12, 12, false, tr(page, "AES67\nTB7")},
            {1125, 370, 13, 13, false, tr(page, "AES67\nTB8")},
        }};
    }();
    return table;
}

bool isPlayerUnavailable()
{
    // The recorder option bit is read from the device on every call, so the answer follows the
    // options of whichever device is connected now.
    return (TComDevice::instance()->options & TComDevice::OptRecorder) == 0;
}

bool isPlayerInputUnavailable(int in)
{
    // Short-circuits: for any input that is not a player input the device is not asked.
    return isPlayerInput(in) && isPlayerUnavailable();
}

} // namespace QSelvane

#pragma once

// Peak files of our own making, for the tests, the benchmark and the demo
// device: the waveform data the device prepares for a recording (big-endian
// channel word and header words, 15 level sizes in bytes from offset 20, the
// levels from offset 100, level 0 first; one step per column, up and down of
// each channel).

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace peakfile {

constexpr int kDataOffset = 100;
constexpr int kLevelCount = 15;

// The 100-byte header: the channel word, three header words of 0, the given
// level sizes (the first 15; missing ones are 0) and zeroed reserved bytes.
QByteArray header(quint16 channelWord, const std::vector<quint32>& levelSizes);

// Columns of a level for a recording of lengthMs milliseconds: one column
// per 2^level milliseconds, the last one possibly partial.
qint64 columnsAt(qint64 lengthMs, int level);

// Writes bytes to path through QSaveFile (never a half-written file).
bool writeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace peakfile

// Writes folder/fileName: a synthetic peak file of a recording of lengthMs
// milliseconds with levels 0 to levels - 1 (1 to 15) and 1 or 2 channels.
// The waveform looks like speech (syllables in phrases, with pauses), and
// each level's column is the largest of the two finer columns it covers, so
// it looks the same at every zoom. Returns false, with a message in error,
// for a length below 1 ms, a level count outside 1..15, a level too large for
// the format, or a file that cannot be written.
bool writeSyntheticPeakFile(const QString& folder, const QString& fileName, qint64 lengthMs,
                            int levels, QString* error = nullptr, int channels = 2);

/*
 * Builds a synthetic multi-level peak file. The finest level is generated with one column per
 * millisecond, and each coarser level halves the column count by keeping bytewise maxima. The
 * header holds a channel word at offset 0 and each level's byte size as a big-endian 32-bit value
 * from offset 20, zero-padded to kDataOffset. The levels follow from finest to coarsest, two bytes
 * per channel per column. Writes go through QSaveFile, so the target changes only when commit
 * succeeds.
 */
#include "PeakFileWriter.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {

void putBigEndian(QByteArray& out, int at, quint32 value, int bytes)
{
    // Most significant byte first: 0x0102 over 2 bytes gives 0x01 then 0x02; at + bytes must stay
    // within out.
    for (int i = 0; i < bytes; ++i)
        out[at + i] = char((value >> (8 * (bytes - 1 - i))) & 0xff);
}

quint32 mix(quint32 x)
{
    // Scrambles the bits so that neighbouring k get unrelated noise; deterministic, so equal
    // arguments give an equal file.
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// One channel's extent above or below the centre line at millisecond k:
// syllables of about 180 ms inside phrases of a few seconds, pauses between
// the phrases, and a little noise. At most 70 pixels of the 75 available.
quint8 extent(qint64 k, double phase, quint32 seed)
{
    const double pi = 3.14159265358979323846;
    const double t = double(k);
    const double phrase = std::sin(2.0 * pi * t / 7300.0 + phase);
    const double syllable = std::fabs(std::sin(pi * t / 180.0 + phase * 3.0));
    // A phrase value of -0.2 or below gives the pause level 0.03; otherwise the envelope lies
    // between 0 and 1.
    const double envelope = phrase > -0.2 ? (0.35 + 0.65 * std::fabs(phrase)) * syllable : 0.03;
    const int noise = int(mix(quint32(k) * 2654435761u ^ seed) % 7u);
    // With the envelope at most 1 and noise 0 to 6, the sum peaks at 2 + 62 + 6 = 70.
    return quint8(std::min(70, 2 + int(62.0 * envelope) + noise));
}

// The finest level: one step per millisecond.
QByteArray finestLevel(qint64 columns, int channels)
{
    // Each channel takes two bytes per column, each with its own phase and seed so they differ.
    const int step = 2 * channels;
    QByteArray data(int(columns * step), Qt::Uninitialized);
    char* out = data.data();
    for (qint64 k = 0; k < columns; ++k, out += step) {
        out[0] = char(extent(k, 0.0, 1u));
        out[1] = char(extent(k, 0.1, 2u));
        if (channels == 2) {
            out[2] = char(extent(k, 0.9, 3u));
            out[3] = char(extent(k, 1.0, 4u));
        }
    }
    return data;
}

// The next coarser level: each column the largest of the two it covers.
QByteArray coarserLevel(const QByteArray& finer, int step)
{
    const int columns = finer.size() / step;
    // Rounds up: with 5 columns, 3 result, and the last compares column 4 with itself.
    const int coarse = (columns + 1) / 2;
    QByteArray data(coarse * step, Qt::Uninitialized);
    const auto* in = reinterpret_cast<const quint8*>(finer.constData());
    auto* out = reinterpret_cast<quint8*>(data.data());
    for (int j = 0; j < coarse; ++j) {
        const quint8* a = in + 2 * j * step;
        const quint8* b = 2 * j + 1 < columns ? a + step : a;
        for (int v = 0; v < step; ++v)
            out[j * step + v] = std::max(a[v], b[v]);
    }
    return data;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

namespace peakfile {

QByteArray header(quint16 channelWord, const std::vector<quint32>& levelSizes)
{
    // Unused level slots stay zero, and sizes past kLevelCount are ignored.
    QByteArray out(kDataOffset, '\0');
    putBigEndian(out, 0, channelWord, 2);
    for (int i = 0; i < kLevelCount && i < int(levelSizes.size()); ++i)
        putBigEndian(out, 20 + 4 * i, levelSizes[std::size_t(i)], 4);
    return out;
}

qint64 columnsAt(qint64 lengthMs, int level)
{
    // A column at level l covers 2^l ms, rounded up: 1000 ms at level 3 gives 125 columns, and
    // 1001 gives 126.
    const qint64 span = qint64(1) << level;
    return (lengthMs + span - 1) / span;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        setError(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace peakfile

bool writeSyntheticPeakFile(const QString& folder, const QString& fileName, qint64 lengthMs,
                            int levels, QString* error, int channels)
{
    // Only 1 or 2 channels and 1 to kLevelCount levels are accepted.
    if (lengthMs < 1 || levels < 1 || levels > peakfile::kLevelCount ||
        (channels != 1 && channels != 2)) {
        setError(error, QStringLiteral("no peak file for %1 ms, %2 levels, %3 channels")
                            .arg(lengthMs)
                            .arg(levels)
                            .arg(channels));
        return false;
    }
    const int step = 2 * channels;
    // The finest level must fit QByteArray's int size; coarser levels are never larger.
    if (lengthMs * step > 0x7fffffff) {
        setError(error, QStringLiteral("%1 ms is too long for a peak file").arg(lengthMs));
        return false;
    }
    std::vector<quint32> sizes;
    // These match what coarserLevel produces: 5 ms gives 5, 3, then 2 columns.
    for (int level = 0; level < levels; ++level)
        sizes.push_back(quint32(peakfile::columnsAt(lengthMs, level) * step));

    const QString path = QDir(folder).filePath(fileName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    // Header first, then each level derived from the one before it.
    file.write(peakfile::header(channels == 2 ? 2 : 1, sizes));
    QByteArray level = finestLevel(lengthMs, channels);
    for (int l = 0; l < levels; ++l) {
        if (l > 0)
            level = coarserLevel(level, step);
        file.write(level);
    }
    if (!file.commit()) {
        setError(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

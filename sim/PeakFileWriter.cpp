#include "PeakFileWriter.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {

void putBigEndian(QByteArray& out, int at, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + i] = char((value >> (8 * (bytes - 1 - i))) & 0xff);
}

quint32 mix(quint32 x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// A speech-like envelope, one value per millisecond in order: phrases of 2
// to 7 seconds separated by pauses of 0.3 to 1.5 seconds, each phrase made
// of syllables of 90 to 300 ms with a loudness of their own. Every length
// comes from a hash of a running counter, so the file is the same each time.
class SpeechEnvelope
{
public:
    double next()
    {
        if (k >= phraseEnd) {
            pauseEnd = phraseEnd + 300 + draw(1200);
            phraseEnd = pauseEnd + 2000 + draw(5000);
        }
        double value = 0.02;
        if (k >= pauseEnd) {
            if (k >= syllableEnd) {
                syllableStart = k;
                syllableEnd = k + 90 + draw(210);
                loudness = 0.35 + 0.65 * double(draw(1000)) / 1000.0;
            }
            const double pi = 3.14159265358979323846;
            const double at = double(k - syllableStart) / double(syllableEnd - syllableStart);
            value = loudness * std::sin(pi * at);
        }
        ++k;
        return value;
    }

private:
    qint64 draw(quint32 range) { return qint64(mix(quint32(++draws) * 2654435761u) % range); }

    qint64 k = 0;
    qint64 draws = 0;
    qint64 phraseEnd = 0;
    qint64 pauseEnd = 0;
    qint64 syllableStart = 0;
    qint64 syllableEnd = 0;
    double loudness = 0;
};

// An extent in pixels of the 150-pixel view: at most 70 of the 75 available,
// with a little noise so that no two columns are alike.
quint8 extent(double envelope, qint64 k, quint32 salt)
{
    const double noise = double(mix(quint32(k) * 2246822519u ^ salt) % 1000u) / 1000.0;
    return quint8(std::min(70, 1 + int(66.0 * envelope * (0.75 + 0.25 * noise))));
}

// The finest level: one step per millisecond. The second channel follows the
// same speech a little quieter.
QByteArray finestLevel(qint64 columns, int channels)
{
    const int step = 2 * channels;
    QByteArray data(int(columns * step), Qt::Uninitialized);
    char* out = data.data();
    SpeechEnvelope speech;
    for (qint64 k = 0; k < columns; ++k, out += step) {
        const double envelope = speech.next();
        out[0] = char(extent(envelope, k, 1u));
        out[1] = char(extent(envelope, k, 2u));
        if (channels == 2) {
            out[2] = char(extent(envelope * 0.8, k, 3u));
            out[3] = char(extent(envelope * 0.8, k, 4u));
        }
    }
    return data;
}

// The next coarser level: each column the largest of the two it covers.
QByteArray coarserLevel(const QByteArray& finer, int step)
{
    const int columns = finer.size() / step;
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
    QByteArray out(kDataOffset, '\0');
    putBigEndian(out, 0, channelWord, 2);
    for (int i = 0; i < kLevelCount && i < int(levelSizes.size()); ++i)
        putBigEndian(out, 20 + 4 * i, levelSizes[std::size_t(i)], 4);
    return out;
}

qint64 columnsAt(qint64 lengthMs, int level)
{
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
    if (lengthMs < 1 || levels < 1 || levels > peakfile::kLevelCount ||
        (channels != 1 && channels != 2)) {
        setError(error, QStringLiteral("no peak file for %1 ms, %2 levels, %3 channels")
                            .arg(lengthMs)
                            .arg(levels)
                            .arg(channels));
        return false;
    }
    const int step = 2 * channels;
    if (lengthMs * step > 0x7fffffff) {
        setError(error, QStringLiteral("%1 ms is too long for a peak file").arg(lengthMs));
        return false;
    }
    std::vector<quint32> sizes;
    for (int level = 0; level < levels; ++level)
        sizes.push_back(quint32(peakfile::columnsAt(lengthMs, level) * step));

    const QString path = QDir(folder).filePath(fileName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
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

#pragma once

// Reader of a peak file: the waveform data that the device prepares for a
// recording, one table of column extents per zoom level.
//
// Layout (big-endian): a channel word (2 = two channels, anything else one),
// three further header words, 12 reserved bytes, 15 unsigned 32-bit level
// sizes in bytes, 20 reserved bytes, then the level data from byte 100 on,
// level 0 first. A level is one step per view column: up and down of the
// first channel, then up and down of the second when there are two.
//
// The file comes from the device, so nothing in it is trusted: sizes are
// checked against the file before anything is allocated, and only regular
// files are opened (a FIFO or a device node would block the UI thread).

#include "WaveColumns.h"

#include <QtGlobal>

#include <array>
#include <memory>
#include <string>

class WaveBitmap
{
public:
    enum ErrorCode
    {
        NoError = 0,
        CannotReadData = 1,
        InvalidHeader = 2,
        InvalidData = 3,
        CannotWriteBitmap = 4,
    };

    // One decoded level: the step values in file order, each 0 to 255 (one
    // byte per value, as in the file), padded with zeros to whole steps.
    using Table = WaveColumns;

    static constexpr int kDataOffset = 100;
    static constexpr int kLevelCount = 15;
    // The largest level size accepted; anything above is invalid data.
    static constexpr quint32 kMaxLevelSize = 2147483647u;

    WaveBitmap();
    ~WaveBitmap();
    WaveBitmap(const WaveBitmap&) = delete;
    WaveBitmap& operator=(const WaveBitmap&) = delete;

    void setPath(const std::string& path);
    // The device's folder joined, with nothing in between, to a bare file
    // name. A name that is empty, holds a directory separator or ".." is
    // refused: the path is left empty and every read fails with error 1.
    void setPath(const std::string& folder, const std::string& name);
    const std::string& path() const { return filePath; }

    bool readHeader();
    bool readLevel(int level);
    // The table of a level read by readLevel; null for any other index.
    const Table* level(int level) const;

    int highestLevel() const { return highest; }
    bool isStereo() const { return channels == 2; }
    int channelWord() const { return channels; }
    int headerWord(int i) const { return i >= 0 && i < 3 ? headerWords[i] : 0; }
    quint32 levelSize(int level) const;
    // Bytes per column: 4 for two channels, 2 for one.
    int stepSize() const { return isStereo() ? 4 : 2; }

    int errorCode() const { return error; }
    std::string errorText() const { return errorMessage; }
    void setError(int code);

    // The name check of setPath (folder, name), and the joined path or an
    // empty text when the name is refused.
    static bool isPlainFileName(const std::string& name);
    static std::string joinPath(const std::string& folder, const std::string& name);

private:
    int dataOffset = kDataOffset;
    int channels = 0;
    int headerWords[3] = {0, 0, 0};
    std::array<quint32, 17> levelSizes{};
    int highest = 0;
    std::string filePath;
    std::string errorMessage;
    int error = NoError;
    std::array<std::unique_ptr<Table>, 16> levels;
};

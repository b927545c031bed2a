// The peak-file reader and a track load on arbitrary bytes, written to a file
// as the device would leave them. Whatever the bytes, the reader must fail
// with its error codes or deliver tables of whole steps that the file holds,
// and a load must leave the model at a level the file has.
#include "waveform/WaveBitmap.h"
#include "waveform/WaveTrackModel.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string& folder()
{
    static const std::string path = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/fuzz_peakfile.XXXXXX";
        if (!::mkdtemp(&pattern[0]))
            std::abort();
        return pattern + "/";
    }();
    return path;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

void checkReader(const std::string& path, size_t size)
{
    WaveBitmap reader;
    reader.setPath(path);
    if (!reader.readHeader()) {
        // Only a file too short for the 15 level sizes has no header.
        if (reader.errorCode() != WaveBitmap::InvalidHeader || size >= 80)
            std::abort();
        return;
    }
    const int highest = reader.highestLevel();
    if (highest < 0 || highest > 14)
        std::abort();
    for (int level = 0; level <= highest; ++level) {
        if (reader.levelSize(0) != 0 && reader.levelSize(level) == 0)
            std::abort();
    }
    qint64 offset = WaveBitmap::kDataOffset;
    for (int level = -1; level <= 16; ++level) {
        const bool read = reader.readLevel(level);
        const WaveBitmap::Table* table = reader.level(level);
        if (!read) {
            if (reader.errorCode() != WaveBitmap::InvalidData)
                std::abort();
        } else {
            const size_t step = size_t(reader.stepSize());
            const size_t bytes = reader.levelSize(level);
            if (!table || table->size() % step != 0 || table->size() < bytes ||
                table->size() >= bytes + step || offset + qint64(bytes) > qint64(size))
                std::abort();
        }
        if (level >= 0 && level < 15)
            offset += reader.levelSize(level);
    }
}

void checkLoad(int command, bool stereoChannel)
{
    WaveTrackModel model;
    model.setFolder(folder());
    model.setWidth(1000);
    model.setFile("peak.dat");
    model.setTrackShownChannel(0, stereoChannel ? 1 : 0);
    model.setZoomCommand(command);
    model.loadTrack(0);
    const WaveTrack& track = *model.track(0);
    if (model.zoomLevel() < 0 || model.zoomLevel() > 14)
        std::abort();
    if (track.upperCount() != track.lowerCount() ||
        (track.upperCount() != 0 && track.upperCount() < 1001))
        std::abort();
    if (track.upperCount() != 0 && model.fileLengthMs() <= 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = folder() + "peak.dat";
    writeFile(path, data, size);
    checkReader(path, size);
    const uint8_t choice = size > 8 ? data[8] : 0;
    checkLoad(choice % 6, (choice & 0x80) != 0);
    return 0;
}

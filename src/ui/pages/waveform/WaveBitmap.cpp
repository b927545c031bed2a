/*
 * Reads a peak file's header and level tables. readHeader decodes the channel word, the three
 * header words and the fifteen level sizes, and finds the highest run of present levels. readLevel
 * depends on those sizes and the channel count, so it must come after readHeader. It locates a
 * level by summing the sizes before it, checks the level against the file size, and keeps it as a
 * zero-padded table. Each failure stores a code and message through setError, and every read opens
 * its own PeakFile, which closes on leaving scope.
 */
#include "WaveBitmap.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An open peak file. Opened without blocking and kept only when it is a
// regular file, so a FIFO or a device node under the peak folder cannot hang
// the UI thread.
class PeakFile
{
public:
    explicit PeakFile(const std::string& path)
    {
        if (path.empty())
            return;
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            return;
        struct stat info;
        // Checking the opened descriptor, not the path, ensures the file checked is the one later
        // read.
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            fd = -1;
            return;
        }
        // This size bounds every level read in readLevel.
        bytes = qint64(info.st_size);
    }
    ~PeakFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    PeakFile(const PeakFile&) = delete;
    PeakFile& operator=(const PeakFile&) = delete;

    bool isOpen() const { return fd >= 0; }
    qint64 size() const { return bytes; }

    // Reads up to count bytes at offset; returns how many arrived.
    qint64 readAt(quint8* out, qint64 count, qint64 offset) const
    {
        qint64 done = 0;
        while (done < count) {
            const ssize_t n =
                ::pread(fd, out + done, std::size_t(count - done), off_t(offset + done));
            // An interrupted read is retried; an error or end of file stops the loop, and callers
            // compare the returned count with what they asked for.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        return done;
    }

private:
    int fd = -1;
    qint64 bytes = 0;
};

quint16 bigEndian16(const quint8* p)
{
    // Example: bytes 0x00, 0x02 give 2, the stereo channel word.
    return quint16((p[0] << 8) | p[1]);
}

quint32 bigEndian32(const quint8* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

} // namespace

WaveBitmap::WaveBitmap()
{
    setError(NoError);
}

WaveBitmap::~WaveBitmap() = default;

void WaveBitmap::setPath(const std::string& path)
{
    filePath = path;
}

void WaveBitmap::setPath(const std::string& folder, const std::string& name)
{
    filePath = joinPath(folder, name);
}

bool WaveBitmap::isPlainFileName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

std::string WaveBitmap::joinPath(const std::string& folder, const std::string& name)
{
    return isPlainFileName(name) ? folder + name : std::string();
}

quint32 WaveBitmap::levelSize(int level) const
{
    return level >= 0 && level < kLevelCount ? levelSizes[std::size_t(level)] : 0;
}

const WaveBitmap::Table* WaveBitmap::level(int level) const
{
    // Null also for a level whose slot was never filled by a successful readLevel.
    if (level < 0 || level >= int(levels.size()))
        return nullptr;
    return levels[std::size_t(level)].get();
}

void WaveBitmap::setError(int code)
{
    switch (code) {
    case NoError:
        errorMessage = "WaveBitmap: No error";
        break;
    case CannotReadData:
        errorMessage = "WaveBitmap: cannot read wave data";
        break;
    case InvalidHeader:
        errorMessage = "WaveBitmap: cannot read wave header or invalid format";
        break;
    case InvalidData:
        errorMessage = "WaveBitmap: invalid data";
        break;
    case CannotWriteBitmap:
        errorMessage = "WaveBitmap: cannot write bitmap of wave";
        break;
    default:
        // An unknown code gets a generic message but is stored as NoError, so errorCode() reads 0.
        errorMessage = "WaveBitmap: error 42";
        code = NoError;
        break;
    }
    error = code;
}

bool WaveBitmap::readHeader()
{
    const PeakFile file(filePath);
    if (!file.isOpen()) {
        setError(CannotReadData);
        return false;
    }
    quint8 head[20];
    // A file shorter than 20 bytes fails here.
    if (file.readAt(head, sizeof head, 0) != qint64(sizeof head)) {
        setError(InvalidHeader);
        return false;
    }
    channels = bigEndian16(head);
    for (int i = 0; i < 3; ++i)
        headerWords[i] = bigEndian16(head + 2 + 2 * i);

    quint8 sizes[4 * kLevelCount];
    if (file.readAt(sizes, sizeof sizes, sizeof head) != qint64(sizeof sizes)) {
        setError(InvalidHeader);
        return false;
    }
    for (int i = 0; i < kLevelCount; ++i)
        levelSizes[std::size_t(i)] = bigEndian32(sizes + 4 * i);

    // The run of present levels from level 0 up; every one of them may be
    // shown, the coarsest included.
    if (levelSizes[0] != 0) {
        int last = 0;
        while (last + 1 < kLevelCount && levelSizes[std::size_t(last + 1)] != 0)
            ++last;
        highest = last;
    }
    return true;
}

bool WaveBitmap::readLevel(int level)
{
    if (level < 0 || level >= kLevelCount || levelSizes[std::size_t(level)] == 0) {
        setError(InvalidData);
        return false;
    }
    const PeakFile file(filePath);
    if (!file.isOpen()) {
        setError(CannotReadData);
        return false;
    }
    qint64 offset = dataOffset;
    // Example: with level sizes 4000 and 2000, level 2 starts at byte 100 + 6000 = 6100. The sum
    // is 64-bit, so fourteen 32-bit sizes cannot overflow it.
    for (int i = 0; i < level; ++i)
        offset += levelSizes[std::size_t(i)];
    const quint32 size = levelSizes[std::size_t(level)];
    // Checked before allocating: a corrupt header must not make us reserve
    // gigabytes for bytes the file does not have.
    if (size > kMaxLevelSize || offset + qint64(size) > file.size()) {
        setError(InvalidData);
        return false;
    }
    const std::size_t step = std::size_t(stepSize());
    // Rounded up to whole steps. Example: 4001 bytes in stereo (step 4) become 4004.
    const std::size_t padded = (std::size_t(size) + step - 1) / step * step;
    auto table = std::make_unique<Table>(padded);
    if (file.readAt(table->data(), qint64(size), offset) != qint64(size)) {
        setError(InvalidData);
        return false;
    }
    // A last, incomplete step reads as zeros.
    std::fill(table->begin() + std::ptrdiff_t(size), table->end(), quint8(0));
    // Only a successful read replaces a level's table, so a failed one keeps the earlier table.
    levels[std::size_t(level)] = std::move(table);
    return true;
}

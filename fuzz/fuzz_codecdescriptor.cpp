// Codec texts come straight from the device. Besides looking for crashes,
// check that what the parser makes of any text is a descriptor the writer
// turns into text that reads back the same, and that the escaped-list and
// character-set conversions underneath keep their round trips.
#include "CodecDescriptor.h"
#include "Conversions.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool writesLongForm(const std::string& text)
{
    return text.find('/') != std::string::npos;
}

void codecRoundTrip(const std::string& text)
{
    const CodecDescriptor first = parseCodec(text);
    check(first.alg >= -1 && first.alg <= 28);
    check(first.mode >= -1 && first.mode <= 3);

    const std::string once = codecToString(first);
    check(once.empty() == (first.alg == -1));
    // A mode the device named but we do not know is written as an empty field,
    // which reads back as a shorter text; every other descriptor is stable
    // after one write.
    if (writesLongForm(once) && first.mode == -1)
        return;
    const CodecDescriptor second = parseCodec(once);
    check(codecToString(second) == once);
    check(second.alg == first.alg);
    if (writesLongForm(once)) {
        check(second.samplerate == first.samplerate);
        check(second.mode == first.mode);
        check(second.bitrate == first.bitrate);
    }
}

void listRoundTrip(const std::string& text)
{
    std::vector<std::string> items;
    splitList(text, items);
    std::string joined;
    joinList(items, joined);
    std::vector<std::string> back;
    splitList(joined, back);
    // One empty item joins to the empty text, which holds no item at all.
    if (items.size() == 1 && items[0].empty())
        check(back.empty());
    else
        check(back == items);
}

void numbers(const std::string& text)
{
    // Only defined behaviour is checked here (the sanitizers watch for
    // overflow); the readers must agree with the writers on their own output.
    const qint32 i = toInt(text);
    check(toInt(toString(i)) == i);
    check(toLong(text) == i);
    (void)toShort(text);
    (void)toDouble(text);
    const quint32 u = hexToUInt(text);
    check(hexToUInt(toHexString(u, 8)) == u);
    (void)hexToInt(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    codecRoundTrip(text);
    listRoundTrip(text);
    check(utf8ToLatin1(latin1ToUtf8(text)) == text);
    numbers(text);
    return 0;
}

// Password unprotection takes text straight from the device. Besides looking
// for crashes, check that whatever unprotects survives a fresh round trip, and
// that the input taken as a clear password does too.
#include "CredentialProtection.h"

#include <cstdint>
#include <cstdlib>

namespace {

void roundTrip(const char* clear, int length)
{
    QByteArray text;
    const int textLength = encryptPassword(clear, length, &text);
    if (textLength <= 0 || textLength != text.size())
        std::abort();
    QByteArray back;
    if (decryptPassword(text.constData(), textLength, &back) != length ||
        back != QByteArray::fromRawData(clear, length))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const auto* text = reinterpret_cast<const char*>(data);
    QByteArray clear;
    const int length = decryptPassword(text, int(size), &clear);
    if (length >= 0) {
        if (length != clear.size())
            std::abort();
        roundTrip(clear.constData(), length);
    }
    roundTrip(text, int(size));
    return 0;
}

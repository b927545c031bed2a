// Change sets come straight from the device: numbered keys whose numbers
// index the model's tables, and hexadecimal words of any length and content.
// Apply any payload to fresh audio and matrix models (without a device, so
// nothing is sent) and check what must hold whatever the device says.
#include "RpcParams.h"
#include "TAudioSettings.h"
#include "TMatrixSettings.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RpcParams params;
    if (params.fromPayload(reinterpret_cast<const char*>(data), size) != 0)
        return 0;
    params.setValue("info_type", "audio_changeset", RpcParams::Replace);

    TAudioSettings audio(nullptr);
    TMatrixSettings matrix(nullptr);
    check(audio.handleInfo(params));
    check(matrix.handleInfo(params));
    // Twice: the second pass meets the words the first one stored.
    check(matrix.handleInfo(params));

    for (quint16 word : matrix.headphoneBalance())
        check((word & 0xF) <= 12);
    for (float gain : matrix.outputGains())
        check(std::isfinite(gain));
    for (float gain : matrix.inputGains())
        check(std::isfinite(gain));
    return 0;
}

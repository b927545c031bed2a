// Payload decoder: any text decodes without fault, and whatever decodes and
// encodes again reads back as the same container.
#include "RpcParams.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RpcParams params;
    if (params.fromPayload(reinterpret_cast<const char*>(data), size) != 0) {
        if (!(params == RpcParams()))
            __builtin_trap();
        return 0;
    }
    // Keys strictly in byte order, each once: the encoder and equality rely on it.
    if (std::adjacent_find(params.values.begin(), params.values.end(),
                           [](const auto& a, const auto& b) { return !(a.first < b.first); }) !=
        params.values.end())
        __builtin_trap();
    (void)params.classify();
    (void)params.causeCode();

    std::string text;
    if (params.toPayload(text) == 0) {
        RpcParams back;
        if (back.fromPayload(text) != 0 || !(back == params))
            __builtin_trap();
    }

    RpcParams merged(RpcParams::ParamVerb);
    merged.merge(params, RpcParams::Append, '\x1d');
    merged.merge(params, RpcParams::Append, ',');
    return 0;
}

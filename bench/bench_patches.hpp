#pragma once

#include "zentrel/patch.hpp"

#include <cstdint>
#include <cstdio>
#include <json/error.hpp>
#include <string>
#include <string_view>

// Patches built to be heavy, shared by the benchmarks.
namespace zentrel::bench {

// 16 enabled sources of `shape` (its JSON object) at `hz` (plus a little per slot), each tap
// driving one of the 64 enabled outputs; `fine` outputs send 14-bit pairs. As patch text, which
// the processor's benchmark hands over as the editor does.
inline std::string sixteen_text(std::string_view shape, float hz, bool fine) {
    std::string sources;
    for (std::uint64_t i = 0; i < 16; ++i) {
        char rate[32];
        std::snprintf(rate, sizeof rate, "%.9g", hz + 0.37f * static_cast<float>(i));
        sources += std::string(i == 0 ? "" : ",") + R"({"shape":)" + std::string(shape) +
                   R"(,"rate":{"mode":"free","hz":)" + rate + R"(},"a":0.6,"b":0.4})";
    }
    std::string outputs;
    std::string routes;
    for (std::uint64_t o = 0; o < 64; ++o) {
        const std::string separator = o == 0 ? "" : ",";
        outputs += separator + R"({"cc":)" + std::to_string(fine ? o % 32 : o) + R"(,"channel":)" +
                   std::to_string(o / 32) + R"(,"fine":)" + (fine ? "true" : "false") + "}";
        routes += separator + R"({"from":)" + std::to_string(o / 4) + R"(,"tap":)" +
                  std::to_string(o % 4) + R"(,"to":"output","index":)" + std::to_string(o) +
                  R"(,"amount":1})";
    }
    return R"({"sources":[)" + sources + R"(],"routes":[)" + routes + R"(],"outputs":[)" + outputs +
           "]}";
}

inline Patch sixteen(std::string_view shape, float hz, bool fine) {
    return Patch::from_json_text(sixteen_text(shape, hz, fine)).value();
}

} // namespace zentrel::bench

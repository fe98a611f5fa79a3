#include "class_id.hpp"

namespace vst3_kit {

vst3::InterfaceId class_id(std::string_view clap_id) {
    using uint128 = unsigned __int128;
    constexpr uint128 prime = (uint128{1} << 88) | 0x13B;
    constexpr uint128 offset_basis =
        (uint128{0x6C62272E07BB0142} << 64) | uint128{0x62B821756295C58D};
    uint128 hash = offset_basis;
    for (const char c : clap_id) {
        hash ^= static_cast<unsigned char>(c);
        hash *= prime;
    }
    vst3::InterfaceId id{};
    for (int i = 0; i < 16; ++i)
        id[i] = static_cast<char>(hash >> (8 * (15 - i)));
    return id;
}

} // namespace vst3_kit

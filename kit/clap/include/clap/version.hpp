#pragma once

#include <cstdint>

// The interface version this plug-in and its tools are written against.
extern "C" {

struct clap_version {
    std::uint32_t major;
    std::uint32_t minor;
    std::uint32_t revision;
};
// Records name their version field `clap_version`, so they spell the type this way.
typedef clap_version clap_version_t;

} // extern "C"

inline constexpr std::uint32_t CLAP_VERSION_MAJOR = 1;
inline constexpr std::uint32_t CLAP_VERSION_MINOR = 1;
inline constexpr std::uint32_t CLAP_VERSION_REVISION = 9;
inline constexpr clap_version CLAP_VERSION{CLAP_VERSION_MAJOR, CLAP_VERSION_MINOR,
                                           CLAP_VERSION_REVISION};

static_assert(sizeof(clap_version) == 12);

#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

using clap_id = std::uint32_t;

inline constexpr clap_id CLAP_INVALID_ID = std::numeric_limits<clap_id>::max();

// Fixed sizes of the text fields in info records, terminating NUL included.
inline constexpr std::size_t CLAP_NAME_SIZE = 256;
inline constexpr std::size_t CLAP_PATH_SIZE = 1024;

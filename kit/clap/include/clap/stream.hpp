#pragma once

#include <cstdint>

// Byte streams the host hands to state save and load. Both return the number of bytes moved,
// 0 at the end of an input stream, or a negative number on error.
extern "C" {

struct clap_istream {
    void* ctx;
    std::int64_t (*read)(const clap_istream* stream, void* buffer, std::uint64_t size);
};

struct clap_ostream {
    void* ctx;
    std::int64_t (*write)(const clap_ostream* stream, const void* buffer, std::uint64_t size);
};

} // extern "C"

static_assert(sizeof(clap_istream) == 16);
static_assert(sizeof(clap_ostream) == 16);

#pragma once

#include "clap/version.hpp"

#include <cstddef>

extern "C" {

struct clap_host {
    clap_version_t clap_version;
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    const void* (*get_extension)(const clap_host* host, const char* extension_id);
    void (*request_restart)(const clap_host* host);
    void (*request_process)(const clap_host* host);
    void (*request_callback)(const clap_host* host);
};

} // extern "C"

static_assert(sizeof(clap_host) == 88);
static_assert(offsetof(clap_host, get_extension) == 56);

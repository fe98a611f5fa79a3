#pragma once

#include "clap/host.hpp"

#include <cstdint>

// The host's log, offered by the host as an extension.
inline constexpr char CLAP_EXT_LOG[] = "clap.log";

using clap_log_severity = std::int32_t;
inline constexpr clap_log_severity CLAP_LOG_DEBUG = 0;
inline constexpr clap_log_severity CLAP_LOG_INFO = 1;
inline constexpr clap_log_severity CLAP_LOG_WARNING = 2;
inline constexpr clap_log_severity CLAP_LOG_ERROR = 3;
inline constexpr clap_log_severity CLAP_LOG_FATAL = 4;
// The host broke the calling rules (order, threads, null pointers).
inline constexpr clap_log_severity CLAP_LOG_HOST_MISBEHAVING = 5;
// The plug-in broke them towards the host.
inline constexpr clap_log_severity CLAP_LOG_PLUGIN_MISBEHAVING = 6;

extern "C" {

struct clap_host_log {
    void (*log)(const clap_host* host, clap_log_severity severity, const char* msg);
};

} // extern "C"

#pragma once

#include "clap/host.hpp"
#include "clap/plugin.hpp"

#include <cstdint>

// Lets a plug-in hook descriptors into the host's main-thread event loop: the host watches
// them and calls the plug-in's on_fd when one is ready.
inline constexpr char CLAP_EXT_POSIX_FD_SUPPORT[] = "clap.posix-fd-support";

using clap_posix_fd_flags_t = std::uint32_t;
inline constexpr clap_posix_fd_flags_t CLAP_POSIX_FD_READ = 1 << 0;
inline constexpr clap_posix_fd_flags_t CLAP_POSIX_FD_WRITE = 1 << 1;
inline constexpr clap_posix_fd_flags_t CLAP_POSIX_FD_ERROR = 1 << 2;

extern "C" {

struct clap_plugin_posix_fd_support {
    // Level-triggered. Main thread.
    void (*on_fd)(const clap_plugin* plugin, int fd, clap_posix_fd_flags_t flags);
};

struct clap_host_posix_fd_support {
    // Each true on success. Main thread.
    bool (*register_fd)(const clap_host* host, int fd, clap_posix_fd_flags_t flags);
    bool (*modify_fd)(const clap_host* host, int fd, clap_posix_fd_flags_t flags);
    bool (*unregister_fd)(const clap_host* host, int fd);
};

} // extern "C"

static_assert(sizeof(clap_plugin_posix_fd_support) == 8);
static_assert(sizeof(clap_host_posix_fd_support) == 24);

#pragma once

#include "clap/binding/plugin_binding.hpp"

#include <clap/ext/posix-fd-support.h>

namespace clap {

// The plug-in's clap.posix-fd-support call, forwarded once init has completed to the editor
// part of an Instance: `instance().gui().on_fd(int fd, clap_posix_fd_flags_t flags)`.
template <class Instance>
struct PosixFdCalls {
    static void on_fd(const clap_plugin* plugin, int fd, clap_posix_fd_flags_t flags) {
        constexpr const char* call = "clap_plugin_posix_fd_support.on_fd";
        if (auto* binding = PluginBinding<Instance>::ready_binding(plugin, call)) {
            binding->guarded(call, [&] {
                binding->instance().gui().on_fd(fd, flags);
                return true;
            });
        }
    }
};

template <class Instance>
inline constexpr clap_plugin_posix_fd_support posix_fd_calls{&PosixFdCalls<Instance>::on_fd};

} // namespace clap

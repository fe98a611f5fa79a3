#include "platform/posix_fd_extension.hpp"

#include "plugin_instance.hpp"

#include <clap/binding/posix_fd_calls.hpp>

namespace zentrel {

const void* posix_fd_extension() {
    return &clap::posix_fd_calls<PluginInstance>;
}

} // namespace zentrel

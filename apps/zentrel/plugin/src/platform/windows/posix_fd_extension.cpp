#include "platform/posix_fd_extension.hpp"

namespace zentrel {

const void* posix_fd_extension() {
    return nullptr;
}

} // namespace zentrel

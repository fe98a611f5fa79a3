#include "host_tool/fd_watch.hpp"

namespace host_tool {

namespace {

constexpr clap_posix_fd_flags_t known_flags =
    CLAP_POSIX_FD_READ | CLAP_POSIX_FD_WRITE | CLAP_POSIX_FD_ERROR;

} // namespace

bool FdWatch::add(int fd, clap_posix_fd_flags_t flags) {
    if (fd < 0 || (flags & ~known_flags) != 0) return false;
    return watched_.emplace(fd, flags).second;
}

bool FdWatch::modify(int fd, clap_posix_fd_flags_t flags) {
    const auto found = watched_.find(fd);
    if (found == watched_.end() || (flags & ~known_flags) != 0) return false;
    found->second = flags;
    return true;
}

bool FdWatch::remove(int fd) {
    return watched_.erase(fd) == 1;
}

} // namespace host_tool

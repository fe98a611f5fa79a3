#include "host_tool/fd_watch.hpp"

#include "host_tool/host.hpp"

namespace host_tool {

namespace {

constexpr clap_posix_fd_flags_t known_flags =
    CLAP_POSIX_FD_READ | CLAP_POSIX_FD_WRITE | CLAP_POSIX_FD_ERROR;

FdWatch* watch_of(const clap_host* host) {
    return host != nullptr ? static_cast<Host*>(host->host_data)->fd_watch() : nullptr;
}

} // namespace

const clap_host_posix_fd_support* FdWatch::extension() {
    static const clap_host_posix_fd_support table{
        [](const clap_host* host, int fd, clap_posix_fd_flags_t flags) {
            FdWatch* watch = watch_of(host);
            return watch != nullptr && watch->add(fd, flags);
        },
        [](const clap_host* host, int fd, clap_posix_fd_flags_t flags) {
            FdWatch* watch = watch_of(host);
            return watch != nullptr && watch->modify(fd, flags);
        },
        [](const clap_host* host, int fd) {
            FdWatch* watch = watch_of(host);
            return watch != nullptr && watch->remove(fd);
        },
    };
    return &table;
}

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

#pragma once

#include <clap/ext/posix-fd-support.h>
#include <map>

namespace host_tool {

// The host's side of clap.posix-fd-support: the descriptors the plug-in asked the host to
// watch on its main thread, with the events it wants for each. The Host offers the extension
// and hands its calls on here.
class FdWatch {
public:
    bool add(int fd, clap_posix_fd_flags_t flags);
    bool modify(int fd, clap_posix_fd_flags_t flags);
    bool remove(int fd);

    const std::map<int, clap_posix_fd_flags_t>& watched() const { return watched_; }

private:
    std::map<int, clap_posix_fd_flags_t> watched_;
};

} // namespace host_tool

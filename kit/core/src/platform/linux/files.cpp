#include "platform/files.hpp"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace core::platform {

const std::string_view path_separators = "/";

namespace {

OsError last_error() {
    const int code = errno;
    const OsErrorKind kind = code == EEXIST   ? OsErrorKind::AlreadyExists
                             : code == ENOENT ? OsErrorKind::NotFound
                                              : OsErrorKind::Other;
    return {code, kind};
}

json::Failure<OsError> fail_with_last_error() {
    return json::fail(last_error());
}

// Owns an open file descriptor.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, reporting the error a late write may only show here.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

OsResult<Done> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return fail_with_last_error();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::fsync(fd) != 0) return fail_with_last_error();
    return Done{};
}

} // namespace

OsResult<Done> make_folder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) != 0) return fail_with_last_error();
    return Done{};
}

OsResult<std::vector<std::string>> list_folder(const std::string& path) {
    DIR* folder = ::opendir(path.c_str());
    if (folder == nullptr) return fail_with_last_error();
    std::vector<std::string> names;
    // readdir reports a failure as the end of the folder: an entry that can't be read is
    // skipped together with what follows it.
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(folder);
    return names;
}

OsResult<std::string> read_file(const std::string& path) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) return fail_with_last_error();
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail_with_last_error();
        }
        if (got == 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

OsResult<Done> write_new_file(const std::string& path, std::string_view bytes) {
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.get() < 0) return fail_with_last_error();
    auto written = write_all(file.get(), bytes);
    if (written.ok() && !file.close()) written = fail_with_last_error();
    if (!written.ok()) ::unlink(path.c_str());
    return written;
}

OsResult<Done> delete_file(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return fail_with_last_error();
    return Done{};
}

OsResult<Metadata> metadata(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return fail_with_last_error();
    return Metadata{S_ISDIR(status.st_mode)};
}

OsResult<Done> rename_entry(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return Done{};
    }
    // File systems without the no-replace form: the caller has checked the name is free.
    if (errno == EINVAL) return replace_entry(from, to);
    return fail_with_last_error();
}

OsResult<Done> replace_entry(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return fail_with_last_error();
    return Done{};
}

} // namespace core::platform

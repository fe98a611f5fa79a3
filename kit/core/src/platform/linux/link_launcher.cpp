#include <cerrno>
#include <core/platform/link_launcher.hpp>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace core::platform {
namespace {

constexpr std::string_view link_program = "xdg-open";

// The program's path through PATH, looked up here because the child processes below may only
// make async-signal-safe calls.
std::optional<std::string> find_program(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    for (;;) {
        const auto colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        std::string candidate(folder.empty() ? "." : folder);
        candidate += '/';
        candidate += name;
        struct stat status {};
        if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (colon == std::string_view::npos) return std::nullopt;
        folders.remove_prefix(colon + 1);
    }
}

} // namespace

void start_link_program(const std::string& address) {
    const auto program = find_program(link_program);
    if (!program) return;
    std::string name(link_program);
    std::string argument = address;
    char* const arguments[] = {name.data(), argument.data(), nullptr};

    // A middle process starts the program and leaves at once, so the program belongs to init
    // (or the nearest subreaper), which collects it when it ends: no zombie stays behind and
    // no signal handler of the host is touched. Only the middle process is waited for.
    const pid_t middle = ::fork();
    if (middle == 0) {
        if (::fork() == 0) {
            ::execve(program->c_str(), arguments, environ);
            ::_exit(127);
        }
        ::_exit(0);
    }
    if (middle < 0) return;
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace core::platform

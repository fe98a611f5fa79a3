#include "browser_process.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace editor::chromium {

namespace {

// Descriptors the child keeps. Whatever the child's set-up reads from is first moved to
// `first_free` or above, so that none of it sits on 0 to 4, where the set-up writes.
constexpr int browser_reads = 3;
constexpr int browser_writes = 4;
constexpr int first_free = 10;

// The descriptor moved to `first_free` or above (closed on exec), or none.
UniqueFd high(UniqueFd low) {
    return low ? UniqueFd(::fcntl(low.get(), F_DUPFD_CLOEXEC, first_free)) : UniqueFd();
}

// A pipe whose two ends are closed on exec and lie at or above `first_free`.
std::optional<std::pair<UniqueFd, UniqueFd>> high_pipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
    UniqueFd read = high(UniqueFd(ends[0]));
    UniqueFd write = high(UniqueFd(ends[1]));
    if (!read || !write) return std::nullopt;
    return std::pair(std::move(read), std::move(write));
}

bool reaped(pid_t pid) {
    for (;;) {
        const pid_t result = ::waitpid(pid, nullptr, WNOHANG);
        if (result == pid) return true;
        if (result == 0) return false;
        if (errno != EINTR) return true; // not our child any more: nothing left to collect
    }
}

} // namespace

std::optional<BrowserProcess> BrowserProcess::start(const std::string& program,
                                                    const std::vector<std::string>& arguments) {
    auto commands = high_pipe(); // host writes, browser reads
    auto answers = high_pipe();  // browser writes, host reads
    if (!commands || !answers) return std::nullopt;
    const UniqueFd null_device = high(UniqueFd(::open("/dev/null", O_RDWR | O_CLOEXEC)));
    if (!null_device) return std::nullopt;

    // Everything the child uses is made before the fork: after it, only async-signal-safe
    // calls are allowed in a process that may have other threads.
    std::vector<std::string> strings;
    strings.reserve(arguments.size() + 1);
    strings.push_back(program);
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : strings)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();

    const pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        // The browser dies with the thread that started it, which covers the host's own death
        // when the pipe's closing is not noticed.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        ::dup2(commands->first.get(), browser_reads);
        ::dup2(answers->second.get(), browser_writes);
        ::dup2(null_device.get(), STDIN_FILENO);
        ::dup2(null_device.get(), STDOUT_FILENO);
        ::dup2(null_device.get(), STDERR_FILENO);
        ::close_range(browser_writes + 1, ~0U, 0);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return BrowserProcess(pid, std::move(commands->second), std::move(answers->first));
}

BrowserProcess::BrowserProcess(BrowserProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), to_browser_(std::move(other.to_browser_)),
      from_browser_(std::move(other.from_browser_)) {}

BrowserProcess::~BrowserProcess() {
    end(std::chrono::milliseconds(0));
}

MessagePipe BrowserProcess::take_pipe() {
    return MessagePipe(std::move(from_browser_), std::move(to_browser_));
}

void BrowserProcess::end(std::chrono::milliseconds grace) {
    if (pid_ <= 0) return;
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (!reaped(pid_)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
}

} // namespace editor::chromium

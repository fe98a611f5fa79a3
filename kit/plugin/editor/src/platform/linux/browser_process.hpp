#pragma once

#include "message_pipe.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace editor::chromium {

// The browser program started as a child process that takes DevTools commands on its
// descriptor 3 and answers on its descriptor 4, with nothing else inherited from the host.
// It is killed when the thread that started it ends (the host dying) and ended when its
// owner goes.
class BrowserProcess {
public:
    // Starts the program (a path) with the arguments; none when it can't be started.
    static std::optional<BrowserProcess> start(const std::string& program,
                                               const std::vector<std::string>& arguments);

    BrowserProcess(BrowserProcess&& other) noexcept;
    BrowserProcess& operator=(BrowserProcess&&) = delete;
    BrowserProcess(const BrowserProcess&) = delete;
    ~BrowserProcess();

    // The DevTools channel; handed over once, to the session that drives the browser.
    MessagePipe take_pipe();
    // Waits up to the time limit for the process to end by itself, then kills it, and collects
    // it.
    void end(std::chrono::milliseconds grace);

private:
    BrowserProcess(pid_t pid, UniqueFd to_browser, UniqueFd from_browser)
        : pid_(pid), to_browser_(std::move(to_browser)), from_browser_(std::move(from_browser)) {}

    pid_t pid_;
    UniqueFd to_browser_;
    UniqueFd from_browser_;
};

} // namespace editor::chromium

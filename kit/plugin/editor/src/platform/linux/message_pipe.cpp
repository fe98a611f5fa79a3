#include "message_pipe.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>

namespace editor::chromium {

namespace {

// How long a send may wait for the other side to take its bytes before the channel counts as
// broken.
constexpr std::chrono::seconds write_time_limit{5};

void set_non_blocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

int milliseconds_until(MessagePipe::Clock::time_point deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - MessagePipe::Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Writing to a channel whose reader is gone raises SIGPIPE, which would end the host. The
// signal is blocked for this thread while writing, and one that the write raised is taken
// before the old mask comes back (one that was already pending is left alone).
class SigpipeBlock {
public:
    SigpipeBlock() {
        sigemptyset(&pipe_set_);
        sigaddset(&pipe_set_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        was_pending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_set_, &old_mask_);
    }
    SigpipeBlock(const SigpipeBlock&) = delete;
    SigpipeBlock& operator=(const SigpipeBlock&) = delete;
    ~SigpipeBlock() {
        if (raised_ && !was_pending_) {
            const timespec no_wait{0, 0};
            while (sigtimedwait(&pipe_set_, nullptr, &no_wait) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
    }
    void note_raised() { raised_ = true; }

private:
    sigset_t pipe_set_;
    sigset_t old_mask_;
    bool was_pending_ = false;
    bool raised_ = false;
};

} // namespace

MessagePipe::MessagePipe(UniqueFd read, UniqueFd write)
    : read_(std::move(read)), write_(std::move(write)) {
    set_non_blocking(read_.get());
    set_non_blocking(write_.get());
}

bool MessagePipe::send(std::string message) {
    if (broken_) return false;
    message.push_back('\0');
    const auto deadline = Clock::now() + write_time_limit;
    SigpipeBlock block;
    for (std::size_t written = 0; written < message.size();) {
        const ssize_t count =
            ::write(write_.get(), message.data() + written, message.size() - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd slot{write_.get(), POLLOUT, 0};
            const int ready = ::poll(&slot, 1, milliseconds_until(deadline));
            if (ready > 0 || (ready < 0 && errno == EINTR)) continue;
        }
        if (count < 0 && errno == EPIPE) block.note_raised();
        broken_ = true;
        return false;
    }
    return true;
}

bool MessagePipe::read_available() {
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(read_.get(), buffer, sizeof buffer);
        if (count > 0) {
            incoming_.append(buffer, static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

std::optional<std::string> MessagePipe::next_message() {
    const auto end = incoming_.find('\0', scanned_);
    if (end == std::string::npos) {
        scanned_ = incoming_.size();
        return std::nullopt;
    }
    std::string message = incoming_.substr(0, end);
    incoming_.erase(0, end + 1);
    scanned_ = 0;
    return message;
}

bool MessagePipe::wait_readable(Clock::time_point deadline) const {
    for (;;) {
        pollfd slot{read_.get(), POLLIN, 0};
        const int ready = ::poll(&slot, 1, milliseconds_until(deadline));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

} // namespace editor::chromium

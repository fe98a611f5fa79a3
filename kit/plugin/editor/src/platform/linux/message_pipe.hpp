#pragma once

#include "unique_fd.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace editor::chromium {

// A channel of text messages, each ended by a NUL byte, over a descriptor to read from and one
// to write to (two ends of pipes, or two handles of one stream socket). Reading never waits;
// writing waits only while the other side is slow to take a message.
class MessagePipe {
public:
    using Clock = std::chrono::steady_clock;

    MessagePipe(UniqueFd read, UniqueFd write);

    // Sends one message (which must hold no NUL byte); a message moved in is sent without a
    // copy. False when the other side is gone or took nothing for longer than the write time
    // limit; the channel then stays broken.
    bool send(std::string message);

    // Takes in what can be read now. False once the other side has closed its end.
    bool read_available();
    // The next whole message taken in, oldest first.
    std::optional<std::string> next_message();
    // Waits until there is something to read or the deadline passes; false at the deadline.
    bool wait_readable(Clock::time_point deadline) const;

    int read_descriptor() const { return read_.get(); }

private:
    UniqueFd read_;
    UniqueFd write_;
    bool broken_ = false;
    std::string incoming_;
    std::size_t scanned_ = 0;
};

} // namespace editor::chromium

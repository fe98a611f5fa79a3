#include "message_pipe.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace editor::chromium {
namespace {

// Two pipes joined into a channel, and the ends the other side would hold.
struct Channel {
    MessagePipe pipe;
    UniqueFd other_reads;
    UniqueFd other_writes;
};

Channel make_channel() {
    int to_other[2];
    int from_other[2];
    EXPECT_EQ(::pipe2(to_other, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(from_other, O_CLOEXEC), 0);
    return {MessagePipe(UniqueFd(from_other[0]), UniqueFd(to_other[1])), UniqueFd(to_other[0]),
            UniqueFd(from_other[1])};
}

void write_all(int fd, std::string_view bytes) {
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

TEST(MessagePipe, SplitsTheStreamAtNulBytesWhateverTheReadsCut) {
    Channel channel = make_channel();
    write_all(channel.other_writes.get(), std::string_view("{\"a\":1}\0{\"b\"", 12));
    EXPECT_TRUE(channel.pipe.read_available());
    EXPECT_EQ(channel.pipe.next_message(), "{\"a\":1}");
    EXPECT_EQ(channel.pipe.next_message(), std::nullopt);

    write_all(channel.other_writes.get(), std::string_view(":2}\0\0", 5));
    EXPECT_TRUE(channel.pipe.read_available());
    EXPECT_EQ(channel.pipe.next_message(), "{\"b\":2}");
    EXPECT_EQ(channel.pipe.next_message(), "");
    EXPECT_EQ(channel.pipe.next_message(), std::nullopt);
}

TEST(MessagePipe, SendsEachMessageEndedByNul) {
    Channel channel = make_channel();
    EXPECT_TRUE(channel.pipe.send("one"));
    EXPECT_TRUE(channel.pipe.send("two"));
    char buffer[16];
    ASSERT_EQ(::read(channel.other_reads.get(), buffer, sizeof buffer), 8);
    EXPECT_EQ(std::string(buffer, 8), std::string("one\0two\0", 8));
}

TEST(MessagePipe, ReadingNeverWaitsAndSeesTheOtherSideClose) {
    Channel channel = make_channel();
    EXPECT_TRUE(channel.pipe.read_available());
    EXPECT_FALSE(channel.pipe.wait_readable(MessagePipe::Clock::now()));
    channel.other_writes.reset();
    EXPECT_TRUE(channel.pipe.wait_readable(MessagePipe::Clock::now()));
    EXPECT_FALSE(channel.pipe.read_available());
}

// A reader that is gone must not end the process with SIGPIPE: the send fails, and so does
// every later one.
TEST(MessagePipe, SendingToAClosedReaderFailsWithoutEndingTheProcess) {
    Channel channel = make_channel();
    channel.other_reads.reset();
    EXPECT_FALSE(channel.pipe.send("lost"));
    EXPECT_FALSE(channel.pipe.send("lost again"));
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

} // namespace
} // namespace editor::chromium

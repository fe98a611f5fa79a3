#include "temporary_home.hpp"
#include "test_environment.hpp"

#include <cerrno>
#include <chrono>
#include <core/platform/environment.hpp>
#include <core/platform/link_launcher.hpp>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>

namespace core::platform {
namespace {

namespace fs = std::filesystem;

// Makes PATH hold only a stand-in `xdg-open` that writes its argument count and arguments to a
// file; restores PATH afterwards.
class LinkProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(bin);
        testing::write_file(bin / "xdg-open",
                            "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.out.tmp\"\n"
                            "/bin/mv \"$0.out.tmp\" \"$0.out\"\n");
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        testing::set_environment_variable("PATH", bin.string());
    }
    void TearDown() override { testing::set_environment_variable("PATH", previous_path); }

    // What the stand-in recorded, once it has run.
    std::string recorded() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(bin / "xdg-open.out") && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return testing::read_file(bin / "xdg-open.out");
    }

    testing::TemporaryHome home;
    fs::path bin = home.path() / "bin";
    std::optional<std::string> previous_path = environment_variable("PATH");
};

TEST_F(LinkProgramTest, PassesTheAddressAsOneArgumentWithoutAShell) {
    const std::string address = "https://example.org/a b?q=\"x\"&y=$(id);'z' \\ `w`";
    SystemLinkLauncher launcher;
    launcher.open(address);
    EXPECT_EQ(recorded(), "1|" + address);
}

TEST_F(LinkProgramTest, LeavesNoChildProcessToCollect) {
    start_link_program("https://example.org/");
    recorded();
    // The program was handed on: this process has no child left, running or ended.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(LinkProgramTest, AMissingProgramIsIgnored) {
    fs::remove(bin / "xdg-open");
    start_link_program("https://example.org/");
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

} // namespace
} // namespace core::platform

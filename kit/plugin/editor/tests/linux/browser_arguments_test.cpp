#include "browser_arguments.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace editor::chromium {
namespace {

bool has(const std::vector<std::string>& arguments, std::string_view argument) {
    return std::find(arguments.begin(), arguments.end(), argument) != arguments.end();
}

TEST(BrowserArguments, TalkOverThePipeWithTheGivenProfileAndSize) {
    const auto arguments = browser_arguments({"/tmp/profile", 1180, 760, false, false});
    for (const char* expected : {"--remote-debugging-pipe", "--user-data-dir=/tmp/profile",
                                 "--window-size=1180,760", "--disable-background-networking"}) {
        EXPECT_TRUE(has(arguments, expected)) << expected;
    }
    EXPECT_FALSE(std::any_of(arguments.begin(), arguments.end(), [](const std::string& a) {
        return a.starts_with("--remote-debugging-port");
    }));
}

// Headless with a blank page unless a window is asked for; the sandbox is given up only for
// root, where it can't run.
TEST(BrowserArguments, WindowAndSandboxFollowTheOptions) {
    struct Case {
        bool window;
        bool as_root;
        const char* present;
        const char* absent;
    };
    const Case cases[] = {
        {false, false, "--headless", "--no-sandbox"},
        {false, true, "--no-sandbox", "--app=about:blank"},
        {true, false, "--app=about:blank", "--headless"},
        {true, true, "--no-sandbox", "--headless"},
    };
    for (const Case& c : cases) {
        const auto arguments = browser_arguments({"/p", 800, 600, c.window, c.as_root});
        EXPECT_TRUE(has(arguments, c.present)) << c.present;
        EXPECT_FALSE(has(arguments, c.absent)) << c.absent;
    }
}

} // namespace
} // namespace editor::chromium

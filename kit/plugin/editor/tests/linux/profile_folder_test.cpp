#include "linux/temporary_path.hpp"
#include "profile_folder.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace editor::chromium {
namespace {

// A process id that no process has any more: a child that has ended and been waited for.
pid_t ended_process() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

class ProfileFolderTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(given);
        std::filesystem::create_directories(given);
    }
    void TearDown() override { std::filesystem::remove_all(given); }

    // Leaves the lock a browser on the given folder keeps while it runs as the process `pid`.
    void lock_for(pid_t pid) const {
        std::filesystem::create_symlink("somehost-" + std::to_string(pid), given / "SingletonLock");
    }

    const std::filesystem::path given = editor_tests::temporary_path("profile");
};

TEST_F(ProfileFolderTest, AGivenFolderIsUsedWhenNoRunningBrowserHoldsIt) {
    for (const bool stale_lock : {false, true}) {
        if (stale_lock) lock_for(ended_process());
        const auto profile = ProfileFolder::make(given);
        ASSERT_TRUE(profile.has_value());
        EXPECT_EQ(profile->path(), given) << "stale lock: " << stale_lock;
    }
}

// Another editor's browser runs on the folder: this one gets a temporary folder of its own,
// which goes with it, and the given folder is left as it was.
TEST_F(ProfileFolderTest, AFolderARunningBrowserHoldsGivesWayToATemporaryOne) {
    lock_for(::getpid());
    std::filesystem::path temporary;
    {
        const auto profile = ProfileFolder::make(given);
        ASSERT_TRUE(profile.has_value());
        temporary = profile->path();
        EXPECT_NE(temporary, given);
        EXPECT_TRUE(std::filesystem::is_directory(temporary));
    }
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_TRUE(std::filesystem::is_symlink(given / "SingletonLock"));
}

} // namespace
} // namespace editor::chromium

#include "linux/temporary_path.hpp"
#include "profile_folder.hpp"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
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

// Temporary folders are made in a folder of the test's own (TMPDIR), so that other editors on
// this machine are left alone.
class AbandonedProfileFolderTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(temporary);
        std::filesystem::create_directories(temporary);
        if (const char* value = std::getenv("TMPDIR")) saved_tmpdir = value;
        ::setenv("TMPDIR", temporary.c_str(), 1);
    }
    void TearDown() override {
        if (saved_tmpdir) ::setenv("TMPDIR", saved_tmpdir->c_str(), 1);
        else ::unsetenv("TMPDIR");
        std::filesystem::remove_all(temporary);
    }

    // A host in another process with its editor open: it makes a temporary folder, says where,
    // and waits to be ended.
    static pid_t host_with_an_open_editor(std::filesystem::path& folder) {
        int ends[2];
        if (::pipe(ends) != 0) return -1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ends[0]);
            const auto profile = ProfileFolder::make(std::nullopt);
            const std::string path = profile ? profile->path().string() : std::string();
            if (::write(ends[1], path.c_str(), path.size() + 1) < 0) ::_exit(1);
            ::close(ends[1]);
            for (;;)
                ::pause();
        }
        ::close(ends[1]);
        std::string path;
        char c = 0;
        while (::read(ends[0], &c, 1) == 1 && c != '\0')
            path.push_back(c);
        ::close(ends[0]);
        folder = path;
        return child;
    }

    static void end(pid_t pid) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }

    const std::filesystem::path temporary = editor_tests::temporary_path("abandoned");
    std::optional<std::string> saved_tmpdir;
};

TEST_F(AbandonedProfileFolderTest, AKilledHostsFolderIsRemovedByTheNextEditorAndALiveOnesKept) {
    std::filesystem::path killed;
    std::filesystem::path living;
    const pid_t killed_host = host_with_an_open_editor(killed);
    const pid_t living_host = host_with_an_open_editor(living);
    ASSERT_GT(killed_host, 0);
    ASSERT_GT(living_host, 0);
    ASSERT_EQ(killed.parent_path(), temporary);
    std::filesystem::create_directories(killed / "Default");
    end(killed_host);
    EXPECT_TRUE(std::filesystem::is_directory(killed));

    {
        const auto in_this_process = ProfileFolder::make(std::nullopt);
        ASSERT_TRUE(in_this_process.has_value());
        EXPECT_FALSE(std::filesystem::exists(killed));
        EXPECT_TRUE(std::filesystem::is_directory(living));

        // Another editor of this host while the first is open, this time on a given folder.
        const auto given = ProfileFolder::make(temporary / "given");
        ASSERT_TRUE(given.has_value());
        EXPECT_TRUE(std::filesystem::is_directory(in_this_process->path()));
        EXPECT_TRUE(std::filesystem::is_directory(living));
    }
    end(living_host);
    remove_abandoned_profile_folders();
    EXPECT_FALSE(std::filesystem::exists(living));
}

// Only folders this plug-in made, with an owner file nobody holds, are removed: not other
// programs' folders, not a folder still being made (no owner file yet), not a link.
TEST_F(AbandonedProfileFolderTest, WhatThePlugInDidNotMakeIsLeftAlone) {
    const auto with_owner_file = [](const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "owner") << "";
        return folder;
    };
    const std::filesystem::path kept[] = {
        with_owner_file(temporary / "other-program"),
        with_owner_file(temporary / "zentrel-webviewer"),
        temporary / "zentrel-webview-being-made",
        temporary / "zentrel-webview-link",
    };
    std::filesystem::create_directories(kept[2]);
    const std::filesystem::path linked = with_owner_file(temporary / "elsewhere");
    std::filesystem::create_directory_symlink(linked, kept[3]);
    const std::filesystem::path abandoned = with_owner_file(temporary / "zentrel-webview-abc123");

    remove_abandoned_profile_folders();
    for (const auto& folder : kept)
        EXPECT_TRUE(std::filesystem::exists(folder)) << folder;
    EXPECT_TRUE(std::filesystem::exists(linked / "owner"));
    EXPECT_FALSE(std::filesystem::exists(abandoned));
}

} // namespace
} // namespace editor::chromium

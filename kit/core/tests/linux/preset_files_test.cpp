#include "temporary_home.hpp"

#include <core/platform/os_error.hpp>
#include <core/preset_store.hpp>
#include <csignal>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>

namespace core {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

TEST(OsErrorText, IsTheSystemMessageAndTheCode) {
    EXPECT_EQ(platform::os_error_text(2), "No such file or directory (os error 2)");
    EXPECT_EQ(platform::os_error_text(13), "Permission denied (os error 13)");
}

// Lowers this process's file-size limit while it lives: a write past it fails part-way, as it
// would on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = previous_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_handler_);
    }

private:
    rlimit previous_{};
    void (*previous_handler_)(int);
};

TEST(PresetFiles, AWriteThatFailsPartWayKeepsTheOldPreset) {
    testing::TemporaryHome home;
    const PresetStore store("Korvane Zentrel", "kvzen");
    const std::string old_text = R"({"sources":[],"outputs":[]})";
    ASSERT_TRUE(store.write("Bass", old_text).ok());

    const std::string new_text =
        R"({"sources":[],"outputs":[],"tempo":)" + std::string(100, '1') + "}";
    Status written = Done{};
    {
        const FileSizeLimit limit(64);
        written = store.write("Bass", new_text);
    }
    EXPECT_EQ(written.error(), "File too large (os error 27)");
    EXPECT_EQ(testing::read_file(home.presets_folder() / "Bass.kvzen"), old_text);
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(home.presets_folder())) {
        entries.push_back(entry.path().filename().string());
    }
    EXPECT_THAT(entries, ElementsAre("Bass.kvzen"));
}

TEST(PresetFiles, NamesThatAreNotUtf8AreListedWithReplacementCharacters) {
    testing::TemporaryHome home;
    fs::create_directories(home.presets_folder());
    testing::write_file(home.presets_folder() / "B\xFF\xE2\x82.kvzen", "{}");
    auto names = PresetStore("Korvane Zentrel", "kvzen").list();
    ASSERT_TRUE(names.ok()) << names.error();
    EXPECT_THAT(*names, ElementsAre("B\uFFFD\uFFFD"));
}

// A NUL would end the path early at the system boundary and name another file ("notes.txt").
TEST(PresetFiles, ANulInANameIsRefusedNotCutShort) {
    testing::TemporaryHome home;
    const PresetStore store("Korvane Zentrel", "kvzen");
    const std::string name("notes.txt\0", 10);
    const std::string refused = "\u201C" + name + "\u201D can't be used as a preset name";
    EXPECT_EQ(store.write(name, "{}").error(), refused);
    EXPECT_EQ(store.remove(name).error(), refused);
    EXPECT_FALSE(fs::exists(home.presets_folder()));
}

} // namespace
} // namespace core

/*
 * Tests the state extension through text streams. Saving writes a JSON object with patch and
 * version keys, all keys sorted. Loading accepts texts with or without a usable patch, and a
 * failed load logs one error while keeping the instance's patch. StateTest initializes the
 * instance and fetches the state table in SetUp, so every test starts from an initialized
 * instance.
 */
#include "plugin_instance_fixture.hpp"

#include <clap/ext/state.h>
#include <cstdint>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <host_tool/memory_streams.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

using plugin_tests::PluginInstanceTest;
using testing::ElementsAre;
using testing::IsEmpty;

class StateTest : public PluginInstanceTest {
protected:
    void SetUp() override {
        // The base SetUp must run first so plugin exists before init.
        PluginInstanceTest::SetUp();
        ASSERT_TRUE(plugin->init(plugin));
        state = extension<clap_plugin_state>(CLAP_EXT_STATE);
        ASSERT_NE(state, nullptr);
    }

    std::optional<std::string> save() const { return plugin_tests::saved_state(*plugin); }

    bool load(std::string text) const {
        // input stays alive across the load call, which reads through its record.
        const host_tool::MemoryInput input(std::move(text));
        return state->load(plugin, input.record());
    }

    const clap_plugin_state* state = nullptr;
};

// Two patches, their keys out of order, and the texts an instance saves when it holds them.
const std::string first_state = R"({"version":1,"patch":{"tempo":90,"sources":[],"outputs":[]}})";
// Saved keys come out sorted, so this differs from first_state although it holds the same patch.
const std::string first_saved = R"({"patch":{"outputs":[],"sources":[],"tempo":90},"version":1})";
const std::string second_patch =
    R"({"tempo":60.25,"outputs":[],"sources":[{"shape":{"kind":"sine"},"rate":{"mode":"free","hz":2}}]})";
const std::string second_saved =
    R"({"patch":{"outputs":[],"sources":[{"rate":{"hz":2,"mode":"free"},"shape":{"kind":"sine"}}],)"
    R"("tempo":60.25},"version":1})";

TEST_F(StateTest, AnInstanceWithoutAPatchSavesNullAndVersionOne) {
    EXPECT_EQ(save(), R"({"patch":null,"version":1})");
    EXPECT_THAT(host.log(), IsEmpty());
}

// Each case loads a text into an instance that holds the first patch.
struct LoadCase {
    const char* name;
    std::string text;
    bool loads;
    std::string saved_after;
};

// A load that succeeds without a usable patch, such as a bare number or a key spelled Patch, keeps
// the first patch; only failed loads log.
const std::vector<LoadCase> load_cases = {
    {"a patch and another version", R"({"patch":)" + second_patch + R"(,"version":7})", true,
     second_saved},
    {"only a version", R"({"version":1})", true, first_saved},
    {"a null patch", R"({"patch":null,"version":1})", true, first_saved},
    {"a bare number", "1", true, first_saved},
    {"a patch key with a capital", R"({"Patch":)" + second_patch + "}", true, first_saved},
    {"a second value after the state", R"({"patch":)" + second_patch + "} {}", false, first_saved},
    {"no bytes", "", false, first_saved},
    {"no JSON", "patch", false, first_saved},
    {"a patch the reader refuses", R"({"patch":{"tempo":60},"version":1})", false, first_saved},
};

TEST_F(StateTest, LoadsAStateOrReportsThatItCouldNotAndKeepsItsPatch) {
    for (const LoadCase& load_case : load_cases) {
        SCOPED_TRACE(load_case.name);
        // Reloading first_state each pass makes every case start from the same patch, whatever the
        // previous case did.
        ASSERT_TRUE(load(first_state));
        // Counting from the current log size isolates each case's entries.
        const std::size_t logged = host.log().size();
        EXPECT_EQ(load(load_case.text), load_case.loads);
        EXPECT_EQ(save(), load_case.saved_after);

        if (load_case.loads) {
            EXPECT_EQ(host.log().size(), logged);
        } else {
            ASSERT_EQ(host.log().size(), logged + 1);
            EXPECT_EQ(host.log().back().severity, CLAP_LOG_ERROR);
            EXPECT_EQ(host.log().back().message, "Couldn't read the plugin state");
        }
    }
}

// Hosts save and load projects while the plug-in runs.
TEST_F(StateTest, SavesAndLoadsWhileActive) {
    ASSERT_TRUE(plugin->activate(plugin, 48000, 1, 1024));
    ASSERT_TRUE(plugin->start_processing(plugin));
    // The loaded text has no version key, yet the following save must report version 1.
    EXPECT_TRUE(load(R"({"patch":)" + second_patch + "}"));
    EXPECT_EQ(save(), second_saved);
    EXPECT_THAT(host.log(), IsEmpty());
}

} // namespace

#include <algorithm>
#include <atomic>
#include <core/patch_state.hpp>
#include <gtest/gtest.h>
#include <json/parse.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

using core::PatchState;

json::Value parsed(std::string_view text) {
    auto value = json::parse(text);
    EXPECT_TRUE(value.ok()) << text;
    return value.ok() ? std::move(value).value() : json::Value();
}

zentrel::Patch read(std::string_view text) {
    auto patch = zentrel::Patch::from_json_text(text);
    EXPECT_TRUE(patch.ok()) << text;
    return patch.ok() ? std::move(patch).value() : zentrel::Patch();
}

// Two small patches that differ in their tempo, and one the reader refuses (it lacks the
// required sources and outputs).
constexpr std::string_view first_patch = R"({"sources":[],"outputs":[],"tempo":100})";
constexpr std::string_view second_patch = R"({"outputs":[],"sources":[],"tempo":60})";
constexpr std::string_view refused_patch = R"({"tempo":100})";

TEST(PatchStateTest, SavesNullAndVersionOneBeforeAnyPatch) {
    const PatchState state;
    EXPECT_EQ(state.save(), R"({"patch":null,"version":1})");
    EXPECT_EQ(state.save().size(), 26u);
    EXPECT_EQ(state.stored_patch(), std::nullopt);
    EXPECT_EQ(state.load_count(), 0u);
}

TEST(PatchStateTest, KeepsTheAcceptedValueAsGivenAndItsPatchPending) {
    PatchState state;
    // Written back from the read patch, the value would gain "routes" and a tempo of 100.0.
    ASSERT_TRUE(state.store_patch(parsed(first_patch)));
    EXPECT_EQ(state.stored_patch(), parsed(first_patch));
    EXPECT_EQ(state.save(), R"({"patch":{"outputs":[],"sources":[],"tempo":100},"version":1})");

    EXPECT_EQ(state.take_pending(), read(first_patch));
    EXPECT_EQ(state.take_pending(), std::nullopt);
    EXPECT_EQ(state.try_take_pending(), std::nullopt);
    EXPECT_EQ(state.stored_patch(), parsed(first_patch));
}

TEST(PatchStateTest, ARefusedPatchChangesNothingEvenWhileAnEarlierOneIsPending) {
    PatchState state;
    ASSERT_TRUE(state.store_patch(parsed(first_patch)));
    EXPECT_FALSE(state.store_patch(parsed(refused_patch)));
    EXPECT_FALSE(state.store_patch(json::Value(true)));
    EXPECT_EQ(state.stored_patch(), parsed(first_patch));
    EXPECT_EQ(state.try_take_pending(), read(first_patch));
}

TEST(PatchStateTest, OfTwoPatchesStoredBeforeATakeOnlyTheSecondIsTaken) {
    PatchState state;
    ASSERT_TRUE(state.store_patch(parsed(first_patch)));
    ASSERT_TRUE(state.store_patch(parsed(second_patch)));
    EXPECT_EQ(state.try_take_pending(), read(second_patch));
    EXPECT_EQ(state.try_take_pending(), std::nullopt);
    EXPECT_EQ(state.stored_patch(), parsed(second_patch));
}

// Each case loads a text into a state that already holds `first_patch`, still pending.
struct LoadCase {
    const char* name;
    std::string text;
    bool loads;
    // Whether the text's patch (`second_patch`) replaces the one held.
    bool replaces;
};

const std::string second = std::string(second_patch);

const std::vector<LoadCase> load_cases = {
    {"only a version", R"({"version":1})", true, false},
    {"a null patch", R"({"patch":null,"version":1})", true, false},
    {"an empty array", "[]", true, false},
    {"a bare number", "42", true, false},
    {"a bare string", R"("patch")", true, false},
    {"a patch key with a capital", R"({"Patch":)" + second + "}", true, false},
    {"a patch and version 1", R"({"patch":)" + second + R"(,"version":1})", true, true},
    {"a patch and version 7", R"({"patch":)" + second + R"(,"version":7})", true, true},
    {"a patch and no version", R"({"patch":)" + second + "}", true, true},
    {"whitespace around", " \t\r\n{\"patch\":" + second + "} \t\r\n", true, true},
    {"a second value after it", R"({"patch":)" + second + "}{}", false, false},
    {"a character after it", R"({"patch":)" + second + "}x", false, false},
    {"a character after whitespace", R"({"version":1} ;)", false, false},
    {"a form feed after it", "{\"version\":1}\f", false, false},
    {"an unclosed object", R"({"patch":)" + second, false, false},
    {"no bytes", "", false, false},
    {"only whitespace", " \n", false, false},
    {"no JSON", "patch", false, false},
    {"a patch the reader refuses", R"({"patch":{"tempo":100},"version":1})", false, false},
    {"a patch that is false", R"({"patch":false})", false, false},
};

class PatchStateLoadTest : public testing::TestWithParam<LoadCase> {};

TEST_P(PatchStateLoadTest, LoadsOrFailsAndKeepsThePatchUnlessItGivesOne) {
    const LoadCase& load = GetParam();
    PatchState state;
    ASSERT_TRUE(state.store_patch(parsed(first_patch)));

    EXPECT_EQ(state.load(load.text), load.loads);
    EXPECT_EQ(state.load_count(), load.loads ? 1u : 0u);
    const std::string_view held = load.replaces ? second_patch : first_patch;
    EXPECT_EQ(state.stored_patch(), parsed(held));
    EXPECT_EQ(state.take_pending(), read(held));
}

INSTANTIATE_TEST_SUITE_P(Texts, PatchStateLoadTest, testing::ValuesIn(load_cases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (c == ' ') c = '_';
                             }
                             return name;
                         });

TEST(PatchStateTest, CountsEverySuccessfulLoad) {
    PatchState state;
    EXPECT_TRUE(state.load("{}"));
    EXPECT_FALSE(state.load("{"));
    EXPECT_TRUE(state.load("{}"));
    EXPECT_EQ(state.load_count(), 2u);
}

TEST(PatchStateTest, SavesALoadedPatchWithTheKeysOfEveryObjectSorted) {
    PatchState state;
    ASSERT_TRUE(state.load(R"({"version":1,"patch":{"tempo":90.50,"outputs":[],"sources":[)"
                           R"({"shape":{"kind":"sine"},"rate":{"mode":"free","hz":2}}]}})"));
    EXPECT_EQ(state.save(), R"({"patch":{"outputs":[],"sources":[{"rate":{"hz":2,"mode":"free"},)"
                            R"("shape":{"kind":"sine"}}],"tempo":90.5},"version":1})");

    PatchState reloaded;
    ASSERT_TRUE(reloaded.load(state.save()));
    EXPECT_EQ(reloaded.save(), state.save());
}

// The deepest patch a page may send (127 levels, under a key the reader skips) sits one level
// deeper in the state: the state still loads, and a 128-level patch is still refused.
TEST(PatchStateTest, ReloadsTheDeepestPatchItAcceptsFromItsSavedState) {
    const auto nested = [](std::size_t levels) {
        // The patch object is the first level; the arrays under "deep" the rest.
        return R"({"sources":[],"outputs":[],"deep":)" + std::string(levels - 1, '[') +
               std::string(levels - 1, ']') + "}";
    };
    PatchState state;
    ASSERT_TRUE(state.store_patch(parsed(nested(127))));
    PatchState reloaded;
    ASSERT_TRUE(reloaded.load(state.save()));
    EXPECT_EQ(reloaded.stored_patch(), parsed(nested(127)));

    EXPECT_FALSE(json::parse(nested(128)).ok());
    EXPECT_FALSE(reloaded.load(R"({"version":1,"patch":)" + nested(128) + "}"));
    EXPECT_EQ(reloaded.stored_patch(), parsed(nested(127)));
}

// The main thread stores patches one after another while the audio thread keeps trying to take
// them: the audio thread sees patches only in the order they were stored, and the last one is
// never lost (taken, or still pending).
TEST(PatchStateTest, HandsPatchesOverInOrderWithoutLosingTheLast) {
    constexpr int patches = 500;
    PatchState state;
    std::atomic<bool> storing{true};
    std::vector<float> taken;
    std::thread audio([&] {
        while (storing.load()) {
            if (auto patch = state.try_take_pending()) taken.push_back(patch->tempo);
        }
    });
    for (int tempo = 1; tempo <= patches; ++tempo) {
        const std::string text =
            R"({"sources":[],"outputs":[],"tempo":)" + std::to_string(tempo) + "}";
        ASSERT_TRUE(state.store_patch(parsed(text)));
    }
    storing.store(false);
    audio.join();
    if (auto rest = state.take_pending()) taken.push_back(rest->tempo);

    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.back(), static_cast<float>(patches));
    EXPECT_TRUE(std::is_sorted(taken.begin(), taken.end()));
    EXPECT_EQ(std::adjacent_find(taken.begin(), taken.end()), taken.end());
}

} // namespace

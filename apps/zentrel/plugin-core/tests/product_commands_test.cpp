#include "temporary_home.hpp"
#include "test_environment.hpp"

#include <core/page_messages.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <json/write.hpp>
#include <limits>
#include <string>
#include <vector>
#include <zentrel/product_commands.hpp>

namespace {

using ::testing::ElementsAre;
using zentrel::SharedState;

// The page's view of the product commands: the texts it posts and the texts it gets back.
class ProductCommandTest : public ::testing::Test {
protected:
    // The outbox's texts for one call; a zoom change would show as "zoom".
    std::vector<std::string> call(std::string_view cmd, std::string_view args = "{}") {
        const std::string text = R"({"type":"invoke","id":1,"cmd":")" + std::string(cmd) +
                                 R"(","args":)" + std::string(args) + "}";
        std::vector<std::string> texts;
        for (const core::OutboxItem& item :
             core::handle_page_message(text, seen, shared.patch.load_count(), handlers)) {
            const auto* script = std::get_if<core::OutboxItem::Script>(&item.value);
            texts.push_back(script != nullptr ? script->json : "zoom");
        }
        return texts;
    }
    static std::string ok(std::string_view value) {
        return R"({"id":1,"ok":true,"type":"reply","value":)" + std::string(value) + "}";
    }
    static std::string error(std::string_view text) {
        return R"({"error":)" + json::write(json::Value(text)) +
               R"(,"id":1,"ok":false,"type":"reply"})";
    }
    static std::string text_arg(std::string_view key, std::string_view text) {
        return "{\"" + std::string(key) + "\":" + json::write(json::Value(text)) + "}";
    }

    SharedState shared;
    std::uint32_t seen = 0;
    const core::CommandHandler handlers[1] = {
        [this](std::string_view cmd, const json::Value& args) {
            return zentrel::handle_product_command(shared, cmd, args);
        },
    };
};

constexpr std::string_view small_patch = R"({"tempo": 90, "sources": [], "outputs": []})";

TEST_F(ProductCommandTest, SetPatchStoresAReadablePatchAsSentAndPluginInitGivesItBack) {
    EXPECT_THAT(call("plugin_init"), ElementsAre(ok(R"({"cvChannels":0,"patch":null})")));
    EXPECT_THAT(call("set_patch", text_arg("patch", small_patch)), ElementsAre(ok("null")));
    // The value as received, not as read: no "routes" added, the tempo still an integer.
    EXPECT_THAT(
        call("plugin_init"),
        ElementsAre(ok(R"({"cvChannels":0,"patch":{"outputs":[],"sources":[],"tempo":90}})")));
    const auto pending = shared.patch.take_pending();
    ASSERT_TRUE(pending.has_value());
    EXPECT_EQ(pending->tempo, 90.0f);
}

TEST_F(ProductCommandTest, SetPatchErrorsNameTheArgumentTheSyntaxOrAnUnreadablePatch) {
    struct Case {
        std::string args;
        std::string error;
    };
    const Case cases[] = {
        {"null", "set_patch: no patch"},
        {"{}", "set_patch: no patch"},
        {R"({"patch": 5})", "set_patch: no patch"},
        {R"({"patch": {"sources": [], "outputs": []}})", "set_patch: no patch"},
        {text_arg("patch", "{\"sources\": [\n  {\"enabled\": true}\n"),
         "EOF while parsing a list at line 3 column 0"},
        {text_arg("patch", "{\"sources\": [], \"outputs\": []}\nx"),
         "trailing characters at line 2 column 1"},
        {text_arg("patch", ""), "EOF while parsing a value at line 1 column 0"},
        {text_arg("patch", "{}"), "That isn't a patch Zentrel can read"},
        {text_arg("patch", R"({"sources": [], "outputs": [], "tempo": true})"),
         "That isn't a patch Zentrel can read"},
        {text_arg("patch", "[]"), "That isn't a patch Zentrel can read"},
    };
    ASSERT_THAT(call("set_patch", text_arg("patch", small_patch)), ElementsAre(ok("null")));
    ASSERT_TRUE(shared.patch.take_pending().has_value());
    for (const Case& c : cases) {
        EXPECT_THAT(call("set_patch", c.args), ElementsAre(error(c.error))) << c.args;
    }
    // Neither the page's patch nor the engine's changed.
    EXPECT_EQ(json::write(*shared.patch.stored_patch()),
              R"({"outputs":[],"sources":[],"tempo":90})");
    EXPECT_EQ(shared.patch.take_pending(), std::nullopt);
    EXPECT_THAT(call("set_patch"), ElementsAre(error("set_patch: no patch")));
    EXPECT_THAT(call("set_patch", "[]"), ElementsAre(error("set_patch: no patch")));
}

TEST_F(ProductCommandTest, LiveValuesWriteEachValueExactlyAndTakeTheTrace) {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    zentrel::LiveFrame frame{};
    frame[0] = 0.1f;  // source 0, tap 0
    frame[7] = -0.5f; // source 1, tap 3
    frame[63] = std::numeric_limits<float>::quiet_NaN();
    frame[64] = infinity; // output 0
    frame[127] = 1.0f;    // output 63
    for (std::size_t cell = 0; cell < frame.size(); ++cell) {
        shared.live[cell].store(frame[cell], std::memory_order_relaxed);
    }
    shared.trace.values.assign(frame.begin(), frame.end());
    shared.trace.values.insert(shared.trace.values.end(), frame.size(), 0.25f);

    // The texts of one half frame, given the texts of the cells that are not zero.
    const auto half = [](std::vector<std::pair<std::size_t, std::string>> marked) {
        std::vector<std::string> texts(64, "0.0");
        for (auto& [cell, text] : marked)
            texts[cell] = std::move(text);
        std::string joined;
        for (const std::string& text : texts)
            joined += (joined.empty() ? "" : ",") + text;
        return joined;
    };
    const std::string sources = half({{0, "0.10000000149011612"}, {7, "-0.5"}, {63, "null"}});
    const std::string outputs = half({{0, "null"}, {63, "1.0"}});
    std::string quarters;
    for (int i = 0; i < 128; ++i)
        quarters += ",0.25";

    EXPECT_THAT(call("live_values"),
                ElementsAre(ok(R"({"outputs":[)" + outputs + R"(],"sources":[)" + sources +
                               R"(],"trace":[)" + sources + "," + outputs + quarters + "]}")));
    // The next poll gets only what was traced since.
    EXPECT_THAT(call("live_values"),
                ElementsAre(ok(R"({"outputs":[)" + outputs + R"(],"sources":[)" + sources +
                               R"(],"trace":[]})")));
}

TEST_F(ProductCommandTest, TheNextPollAfterAStateLoadBringsTheLoadedEventFirst) {
    const std::vector<std::string> quiet = call("live_values");
    ASSERT_EQ(quiet.size(), 1u);
    const std::string& reply = quiet[0];

    ASSERT_TRUE(shared.patch.load(R"({"patch":null,"version":1})"));
    EXPECT_THAT(call("live_values"), ElementsAre(R"({"type":"loaded"})", reply));
    EXPECT_THAT(call("live_values"), ElementsAre(reply));

    // A page that asks for the patch before its next poll already has the loaded one.
    ASSERT_TRUE(shared.patch.load(R"({"patch":{"sources":[],"outputs":[]},"version":1})"));
    EXPECT_THAT(call("plugin_init"),
                ElementsAre(ok(R"({"cvChannels":0,"patch":{"outputs":[],"sources":[]}})")));
    EXPECT_THAT(call("live_values"), ElementsAre(reply));
}

TEST_F(ProductCommandTest, RestartAsksTheAudioThreadToStartOver) {
    EXPECT_THAT(call("restart", "null"), ElementsAre(ok("null")));
    EXPECT_TRUE(shared.restart_requested.load());
}

TEST_F(ProductCommandTest, DesktopLinkCommandsFindNoMidiChoiceHere) {
    EXPECT_THAT(call("midi_choose", R"({"output": "Port 1"})"), ElementsAre(ok("null")));
    EXPECT_THAT(call("engine_state"), ElementsAre(ok(R"({"output":null})")));
    EXPECT_THAT(call("midi_outputs"), ElementsAre(ok("[]")));
}

TEST_F(ProductCommandTest, PresetCommandsWorkOnTheUsersPresetLibrary) {
    const core::testing::TemporaryHome home;
    const std::string patch = json::write(json::Value(small_patch));
    EXPECT_THAT(call("preset_write", R"({"name": " Bass ", "patch": )" + patch + "}"),
                ElementsAre(ok("null")));
    EXPECT_EQ(core::testing::read_file(home.presets_folder() / "Bass.kvzen"), small_patch);
    EXPECT_THAT(call("presets_list"), ElementsAre(ok(R"(["Bass"])")));
    EXPECT_THAT(call("preset_read", R"({"name": "Bass"})"), ElementsAre(ok(patch)));
    EXPECT_THAT(call("preset_write", R"({"patch": )" + patch + "}"),
                ElementsAre(error("preset_write: no name")));
    EXPECT_THAT(call("preset_rename", R"({"from": "Bass", "to": 5})"),
                ElementsAre(error("preset_rename: no to")));

    core::testing::set_environment_variable("USERPROFILE", std::nullopt);
    EXPECT_THAT(call("presets_list"), ElementsAre(error("No home folder for presets")));
}

TEST_F(ProductCommandTest, OtherCommandsAreUnknown) {
    for (const char* cmd : {"update_check", "open_url", "Set_patch", "preset_list", ""}) {
        EXPECT_THAT(call(cmd), ElementsAre(error("Unknown command " + std::string(cmd))));
    }
}

} // namespace

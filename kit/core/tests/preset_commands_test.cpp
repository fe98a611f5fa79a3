#include "temporary_home.hpp"
#include "test_environment.hpp"

#include <core/patch_state.hpp>
#include <core/preset_commands.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <json/parse.hpp>
#include <json/write.hpp>
#include <ostream>
#include <string>

// Readable failure messages: values as their JSON text, errors as their text.
namespace json {
void PrintTo(const Value& value, std::ostream* out) {
    *out << write(value);
}
} // namespace json

namespace core {

void PrintTo(const CommandError& error, std::ostream* out) {
    *out << '"' << error.text << '"';
}
void PrintTo(const NotHandled&, std::ostream* out) {
    *out << "not handled";
}

namespace {

namespace fs = std::filesystem;
using core::testing::read_file;
using core::testing::TemporaryHome;
using core::testing::write_file;

constexpr std::string_view patch_text = R"({"sources":[],"outputs":[]})";

json::Value parsed(std::string_view text) {
    return json::parse(text).value();
}

CommandOutcome value(std::string_view json_text) {
    return parsed(json_text);
}
CommandOutcome error(std::string text) {
    return CommandError{std::move(text)};
}

// A patch text as the value of "patch" in a call's arguments.
std::string patch_arg(std::string_view text) {
    return json::write(json::Value(text));
}

class PresetCommandTest : public ::testing::Test {
protected:
    CommandOutcome call(std::string_view cmd, std::string_view args_text) {
        return handle_preset_command(store, cmd, parsed(args_text));
    }
    fs::path preset_file(std::string_view name) const {
        return home.presets_folder() / core::testing::utf8_path(std::string(name) + ".kvzen");
    }
    void make_preset(std::string_view name, std::string_view text) {
        fs::create_directories(home.presets_folder());
        write_file(preset_file(name), text);
    }

    TemporaryHome home;
    PresetStore store{"Korvane Zentrel", "kvzen"};
};

TEST_F(PresetCommandTest, ListGivesTheNamesInOrder) {
    make_preset("beta", patch_text);
    make_preset("Alpha", patch_text);
    make_preset("\u0394 preset", patch_text);
    EXPECT_EQ(call("presets_list", "{}"), value(R"(["Alpha", "beta", "\u0394 preset"])"));
    // Arguments are not read.
    EXPECT_EQ(call("presets_list", "null"), value(R"(["Alpha", "beta", "\u0394 preset"])"));
}

TEST_F(PresetCommandTest, ReadGivesTheFileTextAsOneString) {
    const std::string text = "{\"sources\": [],\r\n \"outputs\": []}\n";
    make_preset("Bass", text);
    EXPECT_EQ(call("preset_read", R"({"name": " Bass"})"), CommandOutcome(json::Value(text)));
    const CommandOutcome missing = call("preset_read", R"({"name": "Lead"})");
    ASSERT_TRUE(std::holds_alternative<CommandError>(missing));
    EXPECT_THAT(std::get<CommandError>(missing).text, ::testing::EndsWith(" (os error 2)"));
    EXPECT_EQ(call("preset_read", R"({"name": ""})"),
              error("\u201C\u201D can't be used as a preset name"));
}

TEST_F(PresetCommandTest, WriteStoresTheTextExactlyAsSent) {
    const std::string text = "{\"sources\": [], \"outputs\": [], \"tempo\": 90}";
    EXPECT_EQ(call("preset_write", R"({"name": "Bass ", "patch": )" + patch_arg(text) + "}"),
              value("null"));
    EXPECT_EQ(read_file(preset_file("Bass")), text);
}

TEST_F(PresetCommandTest, WriteChecksThePatchBeforeTheNameAndWritesNothingUnreadable) {
    struct Case {
        std::string patch;
        std::string error;
    };
    // The reader's texts and positions for these patches are documented facts of its format.
    const Case cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"{}", "missing field `sources` at line 1 column 2"},
        {R"({"sources": [], "outputs": [], "tempo": true})",
         "invalid type: boolean `true`, expected f32 at line 1 column 44"},
        {R"({"sources": [], "outputs": [], "tempo": 120,})", "trailing comma at line 1 column 45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patch);
        EXPECT_EQ(call("preset_write", R"({"name": "Bass", "patch": )" + patch_arg(c.patch) + "}"),
                  error(c.error));
        EXPECT_EQ(call("preset_write", R"({"name": "a/b", "patch": )" + patch_arg(c.patch) + "}"),
                  error(c.error));
    }
    EXPECT_FALSE(fs::exists(preset_file("Bass")));
    EXPECT_EQ(call("preset_write", R"({"name": "a/b", "patch": )" + patch_arg(patch_text) + "}"),
              error("\u201Ca/b\u201D can't be used as a preset name"));
}

// The text reader skips a value under a key the patch does not know, however deep, but loading
// the patch parses its text first, and the parser refuses a 128th level of nesting.
TEST_F(PresetCommandTest, WriteRefusesWhatCannotBeLoadedWithTheParsersText) {
    struct Case {
        int levels; // of arrays under the unknown key, inside the patch object
        std::string error;
    };
    const std::string head = R"({"sources":[],"outputs":[],"notes":)";
    const Case cases[] = {
        {126, ""},
        // The 128th opening bracket, counted with the patch object, is where parsing stops.
        {127, "recursion limit exceeded at line 1 column " + std::to_string(head.size() + 127)},
        {200, "recursion limit exceeded at line 1 column " + std::to_string(head.size() + 127)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        const std::string text = head + std::string(static_cast<std::size_t>(c.levels), '[') +
                                 std::string(static_cast<std::size_t>(c.levels), ']') + "}";
        auto loaded = json::parse(text);
        EXPECT_EQ(loaded.ok() && PatchState().store_patch(std::move(loaded).value()),
                  c.error.empty());
        EXPECT_EQ(call("preset_write", R"({"name": "Deep", "patch": )" + patch_arg(text) + "}"),
                  c.error.empty() ? value("null") : error(c.error));
        EXPECT_EQ(fs::exists(preset_file("Deep")), c.error.empty());
        fs::remove(preset_file("Deep"));
    }
}

TEST_F(PresetCommandTest, DeleteAndRenameAnswerNull) {
    make_preset("Bass", patch_text);
    EXPECT_EQ(call("preset_rename", R"({"from": "Bass", "to": "Lead"})"), value("null"));
    EXPECT_EQ(read_file(preset_file("Lead")), patch_text);
    EXPECT_EQ(call("preset_delete", R"({"name": "Lead"})"), value("null"));
    EXPECT_FALSE(fs::exists(preset_file("Lead")));
}

TEST_F(PresetCommandTest, StoreErrorsAreTheReply) {
    make_preset("Bass", patch_text);
    make_preset("Lead", patch_text);
    EXPECT_EQ(call("preset_rename", R"({"from": "Bass", "to": " Lead"})"),
              error("There's already a preset called \u201CLead\u201D"));

    core::testing::set_environment_variable("USERPROFILE", std::nullopt);
    const PresetStore homeless("Korvane Zentrel", "kvzen");
    for (const char* cmd : {"presets_list", "preset_read", "preset_delete"}) {
        EXPECT_EQ(handle_preset_command(homeless, cmd, parsed(R"({"name": "Bass"})")),
                  error("No home folder for presets"))
            << cmd;
    }
}

TEST_F(PresetCommandTest, MissingArgumentsAreNamedInOrder) {
    struct Case {
        std::string cmd;
        std::string args;
        std::string error;
    };
    const std::string patch = patch_arg(patch_text);
    const Case cases[] = {
        {"preset_read", "null", "preset_read: no name"},
        {"preset_read", R"({"name": 3})", "preset_read: no name"},
        {"preset_write", R"({"patch": )" + patch + "}", "preset_write: no name"},
        {"preset_write", R"({"name": "Bass"})", "preset_write: no patch"},
        {"preset_write", R"({"name": "Bass", "patch": {"sources": []}})", "preset_write: no patch"},
        {"preset_write", "[]", "preset_write: no name"},
        {"preset_delete", "{}", "preset_delete: no name"},
        {"preset_rename", R"({"to": "Lead"})", "preset_rename: no from"},
        {"preset_rename", R"({"from": "Bass", "to": 5})", "preset_rename: no to"},
        {"preset_rename", "{}", "preset_rename: no from"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(call(c.cmd, c.args), error(c.error)) << c.cmd << " " << c.args;
    }
    // No argument error reached the disk.
    EXPECT_FALSE(fs::exists(home.path() / "Documents"));
}

TEST_F(PresetCommandTest, OtherCommandsAreNotHandled) {
    for (const char* cmd :
         {"", "update_check", "set_patch", "open_url", "preset_list", "Preset_read"}) {
        EXPECT_EQ(call(cmd, R"({"name": "Bass"})"), CommandOutcome(NotHandled{})) << cmd;
    }
}

} // namespace
} // namespace core

#include <core/command_args.hpp>
#include <gtest/gtest.h>
#include <json/parse.hpp>
#include <string>
#include <zentrel/patch.hpp>

namespace core {
namespace {

json::Value parsed(std::string_view text) {
    return json::parse(text).value();
}

TEST(RequiredStringArg, GivesTheStringOrNamesTheCommandAndKey) {
    struct Case {
        std::string args;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {R"({"patch": "{}"})", "{}"},
        {R"({"patch": "", "name": 1})", ""},
        {R"({"patch": "\u00e9\n"})", "\u00E9\n"},
        {"null", std::nullopt},
        {R"(["patch"])", std::nullopt},
        {R"("patch")", std::nullopt},
        {"{}", std::nullopt},
        {R"({"Patch": "{}"})", std::nullopt},
        {R"({"patch": 7})", std::nullopt},
        {R"({"patch": null})", std::nullopt},
        {R"({"patch": {"sources": []}})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        auto value = required_string_arg("set_patch", parsed(c.args), "patch");
        if (c.value) {
            ASSERT_TRUE(value.ok()) << value.error();
            EXPECT_EQ(*value, *c.value);
        } else {
            EXPECT_EQ(value.error(), "set_patch: no patch");
        }
    }
}

TEST(JsonErrorText, AddsTheLineAndColumnWhenThereIsOne) {
    auto syntax = json::parse("{\"sources\": [], \"outputs\": []}\nx");
    EXPECT_EQ(json_error_text(syntax.error()), "trailing characters at line 2 column 1");
    auto empty = json::parse("");
    EXPECT_EQ(json_error_text(empty.error()), "EOF while parsing a value at line 1 column 0");
    // The reader of a parsed value gives no position.
    auto value_read = zentrel::Patch::from_json_value(parsed("{}"));
    EXPECT_EQ(json_error_text(value_read.error()), "missing field `sources`");
}

} // namespace
} // namespace core

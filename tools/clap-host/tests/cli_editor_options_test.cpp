#include "cli.hpp"

#include <gtest/gtest.h>
#include <json/parse.hpp>
#include <string>
#include <vector>

namespace {

using host_tool::PageRequest;
using host_tool::parse_arguments;

TEST(CliEditorOptions, ReadsTheEditorOptions) {
    const auto settings =
        parse_arguments({"plug.clap", "--editor", "--evaluate", "1 + 1", "--show", "--screenshot",
                         "page.png", "--evaluate", "document.title", "--hidden", "--devtools",
                         "Performance.enable", "--devtools", R"(Profiler.start {"a": 1})"});
    ASSERT_TRUE(settings.ok()) << settings.error();
    EXPECT_TRUE(settings->editor.open);
    EXPECT_TRUE(settings->editor.window);
    EXPECT_TRUE(settings->editor.hidden);
    EXPECT_EQ(settings->editor.screenshot, "page.png");
    using Kind = PageRequest::Kind;
    EXPECT_EQ(
        settings->editor.requests,
        (std::vector<PageRequest>{{Kind::evaluate, "1 + 1", {}},
                                  {Kind::evaluate, "document.title", {}},
                                  {Kind::devtools, "Performance.enable", {}},
                                  {Kind::devtools, "Profiler.start", *json::parse(R"({"a":1})")}}));
    EXPECT_FALSE(parse_arguments({"plug.clap"})->editor.open);
    EXPECT_FALSE(parse_arguments({"plug.clap"})->editor.hidden);
}

TEST(CliEditorOptions, RefusesEditorOptionsWithoutTheEditorOrAValue) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"a.clap", "--show"}, "--show needs --editor"},
        {{"a.clap", "--hidden"}, "--hidden needs --editor"},
        {{"a.clap", "--evaluate", "1"}, "--evaluate needs --editor"},
        {{"a.clap", "--screenshot", "p.png"}, "--screenshot needs --editor"},
        {{"a.clap", "--editor", "--evaluate"}, "--evaluate needs a value"},
        {{"a.clap", "--editor", "--screenshot"}, "--screenshot needs a value"},
        {{"a.clap", "--devtools", "Page.enable"}, "--devtools needs --editor"},
        {{"a.clap", "--editor", "--devtools", "Page.enable [1]"},
         "--devtools needs a JSON object after the method: Page.enable [1]"},
        {{"a.clap", "--editor", "--devtools", "Page.enable {"},
         "--devtools needs a JSON object after the method: Page.enable {"},
    };
    for (const auto& [args, error] : cases) {
        const auto settings = parse_arguments(args);
        ASSERT_FALSE(settings.ok()) << error;
        EXPECT_EQ(settings.error(), error);
    }
}

} // namespace

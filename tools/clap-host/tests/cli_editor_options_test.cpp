#include "cli.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using host_tool::parse_arguments;

TEST(CliEditorOptions, ReadsTheEditorOptions) {
    const auto settings =
        parse_arguments({"plug.clap", "--editor", "--evaluate", "1 + 1", "--show", "--screenshot",
                         "page.png", "--evaluate", "document.title"});
    ASSERT_TRUE(settings.ok()) << settings.error();
    EXPECT_TRUE(settings->editor.open);
    EXPECT_TRUE(settings->editor.window);
    EXPECT_EQ(settings->editor.screenshot, "page.png");
    EXPECT_EQ(settings->editor.scripts, (std::vector<std::string>{"1 + 1", "document.title"}));
    EXPECT_FALSE(parse_arguments({"plug.clap"})->editor.open);
}

TEST(CliEditorOptions, RefusesEditorOptionsWithoutTheEditorOrAValue) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"a.clap", "--show"}, "--show needs --editor"},
        {{"a.clap", "--evaluate", "1"}, "--evaluate needs --editor"},
        {{"a.clap", "--screenshot", "p.png"}, "--screenshot needs --editor"},
        {{"a.clap", "--editor", "--evaluate"}, "--evaluate needs a value"},
        {{"a.clap", "--editor", "--screenshot"}, "--screenshot needs a value"},
    };
    for (const auto& [args, error] : cases) {
        const auto settings = parse_arguments(args);
        ASSERT_FALSE(settings.ok()) << error;
        EXPECT_EQ(settings.error(), error);
    }
}

} // namespace

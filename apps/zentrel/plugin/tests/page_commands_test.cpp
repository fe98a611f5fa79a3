#include "link_command.hpp"
#include "page_commands.hpp"
#include "product_url.hpp"

#include <core/page_messages.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <json/write.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zentrel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes down the addresses it is asked to open instead of starting a program.
class RecordingLauncher final : public core::platform::LinkLauncher {
public:
    void open(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

// The texts of the outbox; a zoom change shows as "zoom <factor>".
std::vector<std::string> post(std::span<const core::CommandHandler> handlers,
                              std::string_view text) {
    std::uint32_t seen = 0;
    std::vector<std::string> texts;
    for (const core::OutboxItem& item : core::handle_page_message(text, seen, 0, handlers)) {
        if (const auto* zoom = std::get_if<core::OutboxItem::Zoom>(&item.value)) {
            texts.push_back("zoom " + json::write(json::Value(zoom->factor)));
        } else {
            texts.push_back(std::get<core::OutboxItem::Script>(item.value).json);
        }
    }
    return texts;
}

std::string open_url(std::string_view args) {
    return R"({"type":"invoke","id":9,"cmd":"open_url","args":)" + std::string(args) + "}";
}

constexpr std::string_view opened_reply = R"({"id":9,"ok":true,"type":"reply","value":null})";

TEST(LinkCommandTest, OpensOnlyAddressesThatBeginWithExactlyTheSitesRoot) {
    RecordingLauncher launcher;
    const core::CommandHandler links[] = {[&](std::string_view cmd, const json::Value& args) {
        return handle_link_command(launcher, "https://korvane.app/", cmd, args);
    }};
    const std::string refused =
        R"({"error":"The plugin only opens korvane.app.","id":9,"ok":false,"type":"reply"})";
    struct Case {
        std::string args;
        std::optional<std::string> opened;
    };
    const Case cases[] = {
        {R"({"url": "https://korvane.app/"})", "https://korvane.app/"},
        {R"({"url": "https://korvane.app/help/?topic=routes#amount", "target": "_blank"})",
         "https://korvane.app/help/?topic=routes#amount"},
        // Whatever follows the prefix goes to the launcher as the one address it is.
        {R"({"url": "https://korvane.app/\" & calc.exe \"x y"})",
         "https://korvane.app/\" & calc.exe \"x y"},
        {R"({"url": "https://Korvane.app/"})", std::nullopt},
        {R"({"url": "HTTPS://korvane.app/"})", std::nullopt},
        {R"({"url": "http://korvane.app/"})", std::nullopt},
        {R"({"url": "https://korvane.app"})", std::nullopt},
        {R"({"url": "https://korvane.app.example.com/"})", std::nullopt},
        {R"({"url": "https://korvane.app@example.com/"})", std::nullopt},
        {R"({"url": " https://korvane.app/"})", std::nullopt},
        {R"({"url": "file:///C:/Windows/"})", std::nullopt},
        {R"({"url": ""})", std::nullopt},
        {R"({"url": 5})", std::nullopt},
        {R"({"url": ["https://korvane.app/"]})", std::nullopt},
        {R"({"URL": "https://korvane.app/"})", std::nullopt},
        {R"("https://korvane.app/")", std::nullopt},
        {"{}", std::nullopt},
        {"null", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        launcher.opened.clear();
        if (c.opened) {
            EXPECT_THAT(post(links, open_url(c.args)), ElementsAre(opened_reply));
            EXPECT_THAT(launcher.opened, ElementsAre(*c.opened));
        } else {
            EXPECT_THAT(post(links, open_url(c.args)), ElementsAre(refused));
            EXPECT_THAT(launcher.opened, IsEmpty());
        }
    }
    EXPECT_THAT(post(links, R"({"type":"invoke","id":9,"cmd":"open_url"})"), ElementsAre(refused));
    // Other commands pass on to the next handler, here none.
    EXPECT_THAT(
        post(links, R"({"type":"invoke","id":1,"cmd":"open_URL","args":{}})"),
        ElementsAre(R"({"error":"Unknown command open_URL","id":1,"ok":false,"type":"reply"})"));
    EXPECT_THAT(launcher.opened, IsEmpty());
}

TEST(PageCommandChainTest, AsksTheLinkCommandThenTheProductCommands) {
    RecordingLauncher launcher;
    auto shared = std::make_shared<SharedState>();
    const auto chain = page_command_chain(shared, launcher);

    const std::string site = json::write(json::Value(identity::product_url));
    EXPECT_THAT(post(chain, open_url(R"({"url":)" + site + "}")), ElementsAre(opened_reply));
    EXPECT_THAT(launcher.opened, ElementsAre(identity::product_url));

    EXPECT_THAT(post(chain, R"({"type":"invoke","id":2,"cmd":"restart","args":{}})"),
                ElementsAre(R"({"id":2,"ok":true,"type":"reply","value":null})"));
    EXPECT_TRUE(shared->restart_requested.load());
    EXPECT_THAT(post(chain, R"({"type":"invoke","id":3,"cmd":"zoom","args":{"scale":1.5}})"),
                ElementsAre("zoom 1.5", R"({"id":3,"ok":true,"type":"reply","value":null})"));
    EXPECT_THAT(
        post(chain, R"({"type":"invoke","id":4,"cmd":"update_check","args":{}})"),
        ElementsAre(
            R"({"error":"Unknown command update_check","id":4,"ok":false,"type":"reply"})"));
}

} // namespace
} // namespace zentrel

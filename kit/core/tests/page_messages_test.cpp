#include <core/page_messages.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <json/write.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace core {

void PrintTo(const OutboxItem& item, std::ostream* out) {
    if (const auto* zoom = std::get_if<OutboxItem::Zoom>(&item.value)) {
        *out << "zoom " << zoom->factor;
    } else {
        *out << std::get<OutboxItem::Script>(item.value).json;
    }
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

OutboxItem script(std::string json) {
    return {OutboxItem::Script{std::move(json)}};
}
OutboxItem zoom(double factor) {
    return {OutboxItem::Zoom{factor}};
}

// Two handlers that write down every command they are asked, with its arguments: the first
// knows "first", the second "first" and "second", and a "zoom" that must never reach it.
class PageMessageTest : public ::testing::Test {
protected:
    Outbox post(std::string_view text) {
        return handle_page_message(text, seen, current, handlers);
    }

    std::vector<std::string> asked;
    std::uint32_t seen = 0;
    std::uint32_t current = 0;
    const CommandHandler handlers[2] = {
        [this](std::string_view cmd, const json::Value& args) -> CommandOutcome {
            asked.push_back("A " + std::string(cmd) + " " + json::write(args));
            if (cmd == "first") return json::Value("from A");
            return NotHandled{};
        },
        [this](std::string_view cmd, const json::Value& args) -> CommandOutcome {
            asked.push_back("B " + std::string(cmd) + " " + json::write(args));
            if (cmd == "first") return json::Value("from B");
            if (cmd == "second") return CommandError{"B says \"no\""};
            if (cmd == "zoom") return json::Value("not the dispatcher's");
            return NotHandled{};
        },
    };
};

TEST_F(PageMessageTest, IgnoresEverythingButACall) {
    current = 3;
    for (const char* text : {
             "hello",
             "",
             R"(["invoke"])",
             R"("invoke")",
             R"({"id": 1, "cmd": "live_values"})",
             R"({"type": "reply", "id": 1, "cmd": "live_values"})",
             R"({"type": "Invoke", "id": 1, "cmd": "plugin_init"})",
             R"({"type": ["invoke"], "id": 1, "cmd": "first"})",
             R"({"type": "invoke", "id": 1, "cmd": "plugin_init"} {})",
             R"({"type": "invoke", "id": 1, "cmd": "first")",
         }) {
        EXPECT_THAT(post(text), IsEmpty()) << text;
    }
    EXPECT_THAT(asked, IsEmpty());
    EXPECT_EQ(seen, 0u);
}

TEST_F(PageMessageTest, RepliesWithTheCallsIdAndTheFirstAnswerInTheChain) {
    struct Case {
        std::string call;
        std::string reply;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {R"({"type": "invoke", "id": 7, "cmd": "first", "args": {}})",
         R"({"id":7,"ok":true,"type":"reply","value":"from A"})",
         {"A first {}"}},
        {R"({"cmd": "first", "type": "invoke", "extra": true})",
         R"({"id":null,"ok":true,"type":"reply","value":"from A"})",
         {"A first null"}},
        {R"({"type": "invoke", "id": "7", "cmd": "second", "args": {"b": 1, "a": [2]}})",
         R"({"error":"B says \"no\"","id":"7","ok":false,"type":"reply"})",
         {R"(A second {"a":[2],"b":1})", R"(B second {"a":[2],"b":1})"}},
        {R"({"type": "invoke", "id": {"z": 1, "n": [-1.5, null]}, "cmd": "third", "args": 4})",
         R"({"error":"Unknown command third","id":{"n":[-1.5,null],"z":1},"ok":false,"type":"reply"})",
         {"A third 4", "B third 4"}},
        {R"({"type": "invoke", "id": 5})",
         R"({"error":"Unknown command ","id":5,"ok":false,"type":"reply"})",
         {"A  null", "B  null"}},
        {R"({"type": "invoke", "id": 6, "cmd": 1, "args": {}})",
         R"({"error":"Unknown command ","id":6,"ok":false,"type":"reply"})",
         {"A  {}", "B  {}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        asked.clear();
        EXPECT_THAT(post(c.call), ElementsAre(script(c.reply)));
        EXPECT_EQ(asked, c.asked);
    }
}

TEST_F(PageMessageTest, ZoomTakesScalesFromHalfToTwiceAndAlwaysAnswersNull) {
    struct Case {
        std::string args;
        std::optional<double> zoom;
    };
    const Case cases[] = {
        {R"({"scale": 0.5})", 0.5},
        {R"({"scale": 2})", 2.0},
        {R"({"scale": 1.25, "other": 3})", 1.25},
        {R"({"scale": 2.0e0})", 2.0},
        {R"({"scale": 0.49})", std::nullopt},
        {R"({"scale": 2.01})", std::nullopt},
        {R"({"scale": 0})", std::nullopt},
        {R"({"scale": -1})", std::nullopt},
        {R"({"scale": 1e300})", std::nullopt},
        {R"({"scale": "1"})", std::nullopt},
        {R"({"scale": null})", std::nullopt},
        {R"({"Scale": 1})", std::nullopt},
        {"{}", std::nullopt},
        {"[1]", std::nullopt},
        {"1", std::nullopt},
        {"null", std::nullopt},
    };
    const OutboxItem reply = script(R"({"id":3,"ok":true,"type":"reply","value":null})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outbox outbox =
            post(R"({"type": "invoke", "id": 3, "cmd": "zoom", "args": )" + c.args + "}");
        if (c.zoom) {
            EXPECT_THAT(outbox, ElementsAre(zoom(*c.zoom), reply));
        } else {
            EXPECT_THAT(outbox, ElementsAre(reply));
        }
    }
    EXPECT_EQ(post(R"({"type": "invoke", "id": 3, "cmd": "zoom"})"), Outbox{reply});
    EXPECT_THAT(asked, IsEmpty());
}

TEST_F(PageMessageTest, APollAfterALoadGetsTheLoadedEventBeforeItsReply) {
    const std::string poll = R"({"type": "invoke", "id": 1, "cmd": "live_values", "args": {}})";
    const OutboxItem reply = script(R"({"error":"Unknown command live_values","id":1,)"
                                    R"("ok":false,"type":"reply"})");
    EXPECT_THAT(post(poll), ElementsAre(reply));

    // However many loads happened since the last poll, the page hears of them once.
    current = 2;
    EXPECT_THAT(post(poll), ElementsAre(script(R"({"type":"loaded"})"), reply));
    EXPECT_EQ(seen, 2u);
    EXPECT_THAT(post(poll), ElementsAre(reply));

    // Other commands leave the count the page has seen alone.
    current = 3;
    post(R"({"type": "invoke", "id": 2, "cmd": "first"})");
    post(R"({"type": "invoke", "id": 2, "cmd": "zoom", "args": {"scale": 1}})");
    EXPECT_EQ(seen, 2u);
    EXPECT_THAT(post(poll), ElementsAre(script(R"({"type":"loaded"})"), reply));
    // The counter wraps; only a difference counts.
    seen = 0xFFFFFFFFu;
    current = 0;
    EXPECT_THAT(post(poll), ElementsAre(script(R"({"type":"loaded"})"), reply));
}

TEST_F(PageMessageTest, APageThatAskedForThePatchAfterALoadIsNotToldOfIt) {
    current = 4;
    EXPECT_THAT(post(R"({"type": "invoke", "id": 1, "cmd": "plugin_init", "args": {}})"),
                ElementsAre(script(R"({"error":"Unknown command plugin_init","id":1,)"
                                   R"("ok":false,"type":"reply"})")));
    EXPECT_EQ(seen, 4u);
    EXPECT_THAT(post(R"({"type": "invoke", "id": 2, "cmd": "live_values", "args": {}})"),
                ElementsAre(script(R"({"error":"Unknown command live_values","id":2,)"
                                   R"("ok":false,"type":"reply"})")));
}

} // namespace
} // namespace core

#include <core/page_messages.hpp>
#include <json/parse.hpp>
#include <json/write.hpp>
#include <optional>
#include <string>
#include <utility>

namespace core {
namespace {

constexpr std::string_view loaded_event = R"({"type":"loaded"})";

const json::Value& member_or_null(const json::Object& object, std::string_view key) {
    static const json::Value null;
    const json::Value* member = object.find(key);
    return member != nullptr ? *member : null;
}

// A JSON number of any kind as a double; nothing for every other value.
std::optional<double> number(const json::Value& value) {
    switch (value.kind()) {
    case json::Value::Kind::Unsigned:
        return static_cast<double>(value.as_unsigned());
    case json::Value::Kind::Signed:
        return static_cast<double>(value.as_signed());
    case json::Value::Kind::Float:
        return value.as_float();
    default:
        return std::nullopt;
    }
}

// "zoom": a scale from 0.5 to 2 is applied, any other is dropped; the answer is null either way.
json::Value zoom(const json::Value& args, Outbox& outbox) {
    if (args.is(json::Value::Kind::Object)) {
        const auto scale = number(member_or_null(args.as_object(), "scale"));
        if (scale && *scale >= 0.5 && *scale <= 2.0) {
            outbox.emplace_back().value = OutboxItem::Zoom{*scale};
        }
    }
    return json::Value();
}

CommandOutcome ask_handlers(std::span<const CommandHandler> handlers, std::string_view cmd,
                            const json::Value& args) {
    for (const CommandHandler& handler : handlers) {
        CommandOutcome outcome = handler(cmd, args);
        if (!std::holds_alternative<NotHandled>(outcome)) return outcome;
    }
    return CommandError{"Unknown command " + std::string(cmd)};
}

std::string reply_text(const json::Value& id, CommandOutcome outcome) {
    json::Object reply;
    reply.insert_or_assign("type", "reply");
    reply.insert_or_assign("id", id);
    if (auto* value = std::get_if<json::Value>(&outcome)) {
        reply.insert_or_assign("ok", true);
        reply.insert_or_assign("value", std::move(*value));
    } else {
        reply.insert_or_assign("ok", false);
        reply.insert_or_assign("error", std::move(std::get<CommandError>(outcome).text));
    }
    return json::write(json::Value(std::move(reply)));
}

} // namespace

Outbox handle_page_message(std::string_view text, std::uint32_t& seen_load_count,
                           std::uint32_t current_load_count,
                           std::span<const CommandHandler> handlers) {
    const auto message = json::parse(text);
    if (!message || !message->is(json::Value::Kind::Object)) return {};
    const json::Object& call = message->as_object();
    const json::Value& type = member_or_null(call, "type");
    if (!type.is(json::Value::Kind::String) || type.as_string() != "invoke") return {};

    const json::Value& cmd_value = member_or_null(call, "cmd");
    const std::string_view cmd =
        cmd_value.is(json::Value::Kind::String) ? std::string_view(cmd_value.as_string()) : "";
    const json::Value& args = member_or_null(call, "args");

    Outbox outbox;
    // The page learns of a host state load from its next poll, before that poll's answer; a
    // page that has just asked for the patch already has the loaded one.
    if (cmd == "plugin_init") seen_load_count = current_load_count;
    if (cmd == "live_values" && seen_load_count != current_load_count) {
        seen_load_count = current_load_count;
        outbox.push_back({OutboxItem::Script{std::string(loaded_event)}});
    }
    CommandOutcome outcome = cmd == "zoom" ? zoom(args, outbox) : ask_handlers(handlers, cmd, args);
    outbox.push_back(
        {OutboxItem::Script{reply_text(member_or_null(call, "id"), std::move(outcome))}});
    return outbox;
}

} // namespace core

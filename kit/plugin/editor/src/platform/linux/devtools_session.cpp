#include "devtools_session.hpp"

#include "devtools_values.hpp"

#include <json/parse.hpp>
#include <json/write.hpp>
#include <optional>
#include <utility>

namespace editor::chromium {

namespace {

DevToolsSession::Reply reply_of(const json::Value& message) {
    if (const json::Value* error = message.as_object().find("error")) {
        std::string text = string_of(member(*error, "message"));
        return json::fail(text.empty() ? std::string("The browser refused the command")
                                       : std::move(text));
    }
    const json::Value* result = message.as_object().find("result");
    return result != nullptr ? *result : json::Value(json::Object());
}

} // namespace

DevToolsSession::DevToolsSession(MessagePipe pipe, EventHandler on_event)
    : pipe_(std::move(pipe)), on_event_(std::move(on_event)) {}

bool DevToolsSession::send(std::string_view method, json::Object params, std::string_view session,
                           ReplyHandler on_reply) {
    if (!open_) return false;
    const std::uint64_t id = next_id_++;
    json::Object command;
    command.insert_or_assign("id", id);
    command.insert_or_assign("method", std::string(method));
    command.insert_or_assign("params", std::move(params));
    if (!session.empty()) command.insert_or_assign("sessionId", std::string(session));
    if (!pipe_.send(json::write(json::Value(std::move(command))))) return false;
    if (on_reply) waiting_.emplace(id, Waiting{std::string(session), std::move(on_reply)});
    return true;
}

DevToolsSession::Reply DevToolsSession::call(std::string_view method, json::Object params,
                                             std::string_view session,
                                             MessagePipe::Clock::time_point deadline) {
    std::optional<Reply> reply;
    if (!send(method, std::move(params), session, [&](Reply r) { reply = std::move(r); })) {
        return json::fail(std::string("The browser is gone"));
    }
    const std::uint64_t id = next_id_ - 1;
    while (!reply) {
        if (!pipe_.wait_readable(deadline)) {
            waiting_.erase(id);
            return json::fail("The browser didn't answer " + std::string(method) + " in time");
        }
        if (!dispatch_available() && !reply) {
            waiting_.erase(id);
            return json::fail(std::string("The browser is gone"));
        }
    }
    return std::move(*reply);
}

bool DevToolsSession::dispatch_available() {
    open_ = pipe_.read_available() && open_;
    while (auto text = pipe_.next_message())
        dispatch(*text);
    return open_;
}

void DevToolsSession::forget(std::string_view session) {
    std::erase_if(waiting_, [&](const auto& entry) { return entry.second.session == session; });
}

void DevToolsSession::dispatch(const std::string& text) {
    auto parsed = json::parse(text);
    if (!parsed || !parsed->is(json::Value::Kind::Object)) return;
    const json::Value& message = *parsed;
    const json::Value* id = message.as_object().find("id");
    if (id != nullptr) {
        if (!id->is(json::Value::Kind::Unsigned)) return;
        const auto waiting = waiting_.find(id->as_unsigned());
        if (waiting == waiting_.end()) return;
        ReplyHandler handler = std::move(waiting->second.on_reply);
        waiting_.erase(waiting);
        handler(reply_of(message));
        return;
    }
    const std::string method = string_of(member(message, "method"));
    if (method.empty()) return;
    const json::Value* params = message.as_object().find("params");
    on_event_(method, params != nullptr ? *params : json::Value(json::Object()),
              string_of(member(message, "sessionId")));
}

} // namespace editor::chromium

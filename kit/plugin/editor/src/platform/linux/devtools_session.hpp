#pragma once

#include "message_pipe.hpp"

#include <cstdint>
#include <functional>
#include <json/result.hpp>
#include <json/value.hpp>
#include <map>
#include <string>
#include <string_view>

namespace editor::chromium {

// One DevTools connection to the browser: commands with numbered replies, and events, all
// carried on a MessagePipe, for the browser itself and for every page session attached to it.
// Events and replies are handled when the owner asks for them (dispatch_available), on the owner's
// thread; only `call` waits for a reply, for the one it needs. Sending can wait too, though only
// while the browser is slow to take a command in (a few seconds at most, then it counts as gone).
class DevToolsSession {
public:
    // An event: its method, its params and the session it came from (empty for the browser's).
    using EventHandler = std::function<void(std::string_view method, const json::Value& params,
                                            std::string_view session)>;
    // A command's reply: its "result", or the protocol's error text.
    using Reply = json::Result<json::Value, std::string>;
    using ReplyHandler = std::function<void(Reply reply)>;

    DevToolsSession(MessagePipe pipe, EventHandler on_event);

    // Sends a command to the browser (empty session) or to an attached target's session. Its
    // reply goes to on_reply when it comes, or is dropped without one. False once the browser
    // is gone (it closed its end, or took nothing in time).
    bool send(std::string_view method, json::Object params, std::string_view session = {},
              ReplyHandler on_reply = {});
    // Sends a command and waits for its reply until the deadline, handling whatever else
    // arrives meanwhile.
    Reply call(std::string_view method, json::Object params, std::string_view session,
               MessagePipe::Clock::time_point deadline);

    // Handles every whole message that can be read now. False once the browser has closed
    // its end.
    bool dispatch_available();
    // Drops the reply handlers of commands sent to a session whose owner is going away.
    void forget(std::string_view session);

    // False once the browser has closed its end.
    bool is_open() const { return open_; }
    int descriptor() const { return pipe_.read_descriptor(); }

private:
    void dispatch(const std::string& text);

    MessagePipe pipe_;
    EventHandler on_event_;
    std::uint64_t next_id_ = 1;
    struct Waiting {
        std::string session;
        ReplyHandler on_reply;
    };
    std::map<std::uint64_t, Waiting> waiting_;
    bool open_ = true; // until the browser closes its end
};

} // namespace editor::chromium

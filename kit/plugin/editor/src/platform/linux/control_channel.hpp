#pragma once

#include "message_pipe.hpp"

#include <functional>
#include <json/value.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace editor::chromium {

// A private channel through which the project's own host tool watches and drives the page in
// its tests, since it reaches the plug-in only through the plug-in ABI. It is off unless the
// host process sets the environment variable ZENTREL_WEBVIEW_CONTROL to the number of a
// connected Unix stream socket it holds open (no address, no port: only this process can reach
// it). Messages go both ways as NUL-ended JSON objects:
//
//   host -> web view  {"id": I, "evaluate": SCRIPT}   run SCRIPT in the page, awaiting a promise
//                     {"id": I, "screenshot": PATH}   save what the page shows as a PNG file
//                     {"id": I, "devtools": METHOD, "params": P}
//                                                     a DevTools command on the page's session
//                                                     (P an object, or left out): its result
//   web view -> host  {"id": I, "value": V}           the request's result (JSON-able value)
//                     {"id": I, "error": TEXT}        or why it failed
//                     {"posted": TEXT}                each message the page posted, in order
//                     {"evaluated": SCRIPT}           each script the editor evaluated, in order
//
// A variable that names no socket is ignored.
class ControlChannel {
public:
    // The channel the environment names, or none.
    static std::optional<ControlChannel> from_environment();

    using RequestHandler = std::function<void(const json::Value& id, const json::Object& request)>;
    // Hands every whole request that can be read now to the handler. False once the host has
    // closed its end.
    bool dispatch_available(const RequestHandler& handler);

    void answer(const json::Value& id, std::string_view key, json::Value value);
    void note(std::string_view key, std::string_view text);

    int descriptor() const { return pipe_.read_descriptor(); }

private:
    explicit ControlChannel(MessagePipe pipe) : pipe_(std::move(pipe)) {}

    MessagePipe pipe_;
};

} // namespace editor::chromium

#pragma once

#include "com_handler.hpp"
#include "message_pump.hpp"

#include <chrono>
#include <functional>
#include <memory>

namespace editor::webview2 {

// Starts an asynchronous WebView2 creation whose completion handler receives (HRESULT, Result*)
// and pumps the thread's messages until it completes or the deadline passes. The object made, or
// null when starting failed, the runtime reported a failure or time ran out. A handler called
// after the wait gave up still finds what it writes to alive.
template <typename Handler, const IID& handler_iid, typename Result>
ComPtr<Result> await_completion(const std::function<bool(Handler*)>& start,
                                std::chrono::steady_clock::time_point deadline) {
    struct Answer {
        bool done = false;
        ComPtr<Result> value;
    };
    auto answer = std::make_shared<Answer>();
    auto handler = make_handler<Handler, handler_iid>([answer](HRESULT result, Result* value) {
        answer->done = true;
        if (SUCCEEDED(result)) answer->value = value;
        return S_OK;
    });
    if (!start(handler.Get())) return {};
    if (!pump_messages_until([&] { return answer->done; }, deadline)) return {};
    return std::move(answer->value);
}

} // namespace editor::webview2

#pragma once

#include <chrono>
#include <functional>

namespace editor::webview2 {

// Dispatches the calling thread's window messages (through which WebView2 completes what it was
// asked) until `done` answers true or the deadline passes. True when done.
bool pump_messages_until(const std::function<bool()>& done,
                         std::chrono::steady_clock::time_point deadline);

} // namespace editor::webview2

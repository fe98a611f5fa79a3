#pragma once

#include "browser_process.hpp"
#include "control_channel.hpp"
#include "devtools_session.hpp"
#include "profile_folder.hpp"

#include <editor/web_view.hpp>
#include <memory>
#include <optional>
#include <string>

namespace editor::chromium {

// A page in a Chromium browser of its own, driven over the DevTools protocol: headless, or
// with ZENTREL_WEBVIEW_WINDOW=1 and a display, in a visible application window. The browser's
// events are handled only in dispatch_events, on the thread that created the web view.
class ChromiumWebView final : public WebView {
public:
    static constexpr const char* window_variable = "ZENTREL_WEBVIEW_WINDOW";

    // Starts the browser and prepares the page before returning; the page then loads while
    // events are dispatched. Nullptr when the browser can't be started or set up in time.
    static std::unique_ptr<WebView> create(WebViewSetup setup);

    ChromiumWebView(const ChromiumWebView&) = delete;
    ChromiumWebView& operator=(const ChromiumWebView&) = delete;
    // Closes the page and ends the browser.
    ~ChromiumWebView() override;

    bool evaluate_script(std::string_view script) override;
    bool set_bounds(const Bounds& bounds) override;
    bool set_zoom(double factor) override;
    bool set_visible(bool visible) override;
    // None once the browser is gone: it has no more events to give.
    std::optional<int> event_descriptor() const override;
    void dispatch_events() override;

private:
    ChromiumWebView(WebViewSetup setup, ProfileFolder profile, BrowserProcess browser, bool window);

    bool start(MessagePipe::Clock::time_point deadline);
    void on_event(std::string_view method, const json::Value& params);
    void answer_request(const json::Object& params);
    void on_control_request(const json::Value& id, const json::Object& request);
    bool apply_metrics();
    bool apply_window_size();

    WebViewSetup setup_;
    ProfileFolder profile_; // outlives the browser, which writes into it
    BrowserProcess browser_;
    DevToolsSession devtools_;
    std::optional<ControlChannel> control_;
    UniqueFd events_; // watches the browser's channel and the control channel together
    bool window_;
    std::string session_;
    std::optional<std::int64_t> window_id_;
    Bounds bounds_;
    double zoom_ = 1.0;
    bool visible_ = true;
    bool browser_gone_ = false;
};

} // namespace editor::chromium

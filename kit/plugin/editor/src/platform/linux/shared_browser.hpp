#pragma once

#include "browser_process.hpp"
#include "devtools_session.hpp"
#include "profile_folder.hpp"

#include <editor/web_view.hpp>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace editor::chromium {

// A browser process and its DevTools connection, shared by every web view made with the same
// data folder: a browser locks its profile, so a second one could not start on that folder.
// Each web view is a page of its own with its own session. The browser's messages are read by
// whichever web view is dispatching; each page's events are handed to its own listener, which
// keeps them for its web view. A web view without a data folder gets a browser of its own on a
// temporary profile. The browser ends with the last web view that holds it. Main thread only.
class SharedBrowser {
public:
    using Clock = MessagePipe::Clock;
    // Takes one event of a page session: its method and params.
    using Listener = std::function<void(std::string_view method, const json::Value& params)>;

    // The running browser of the folder, or a new one started before the deadline (headless,
    // or with `window` in a visible application window of the given size). Null when it can't
    // be started.
    static std::shared_ptr<SharedBrowser>
    for_folder(const std::optional<std::filesystem::path>& folder, const Bounds& size, bool window,
               Clock::time_point deadline);

    SharedBrowser(const SharedBrowser&) = delete;
    SharedBrowser& operator=(const SharedBrowser&) = delete;
    // Closes the browser and waits a little for it to end before killing it.
    ~SharedBrowser();

    DevToolsSession& devtools() { return devtools_; }
    bool window() const { return window_; }
    // The descriptor that is readable when the browser has something to read.
    int descriptor() const { return devtools_.descriptor(); }
    // Reads what the browser has sent and routes it. False once the browser is gone.
    bool read_available();
    bool gone() const { return !devtools_.is_open(); }

    // A page for a new web view, in a window of its own: the browser's first blank page while
    // no web view has it, else a new one. None when the browser doesn't give one in time.
    std::optional<std::string> open_page(const Bounds& size, Clock::time_point deadline);
    // Hands the events of a page session to the listener from now on.
    void listen(const std::string& session, Listener listener);
    // Closes a page: its events and the replies to its commands are dropped from now on.
    void close_page(const std::string& target, const std::string& session);

private:
    SharedBrowser(ProfileFolder profile, BrowserProcess process, bool window);
    bool find_first_page(Clock::time_point deadline);
    void route(std::string_view method, const json::Value& params, std::string_view session);

    ProfileFolder profile_; // outlives the browser, which writes into it
    BrowserProcess process_;
    DevToolsSession devtools_;
    bool window_;
    std::optional<std::string> first_page_; // until a web view takes it
    std::map<std::string, Listener, std::less<>> listeners_;
};

} // namespace editor::chromium

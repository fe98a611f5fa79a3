#pragma once

#include <cstdint>
#include <json/result.hpp>
#include <json/value.hpp>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace host_tool {

// The host's end of the private control channel of the plug-in's Linux web view, which lets
// this tool's tests look into the page although it reaches the plug-in only through the plug-in
// ABI. It is a Unix stream socket pair made here; the web view takes the other end when it is
// created while ZENTREL_WEBVIEW_CONTROL names it (see `offer`). Messages are JSON objects ended
// by a NUL byte: requests {"id": I, "evaluate": SCRIPT}, {"id": I, "screenshot": PATH} and
// {"id": I, "devtools": METHOD, "params": OBJECT} (a DevTools command on the page's session); their
// answers {"id": I, "value": V} or {"id": I, "error": TEXT}; and notes of the page's traffic,
// {"posted": TEXT} for each message the page sends and {"evaluated": SCRIPT} for each script
// the plug-in runs in the page.
class PageControl {
public:
    // None when the socket pair can't be made.
    static std::unique_ptr<PageControl> make();
    PageControl(const PageControl&) = delete;
    PageControl& operator=(const PageControl&) = delete;
    ~PageControl();

    // Names the web view's end in the environment until `withdraw`: a web view created in
    // between is watched.
    void offer() const;
    static void withdraw();

    // The descriptor to poll for the web view's messages.
    int descriptor() const { return host_end_; }
    // Takes in the answers and notes that can be read now.
    void read_available();

    std::uint64_t request_evaluation(const std::string& script);
    std::uint64_t request_screenshot(const std::string& path);
    // A DevTools command on the page's session; `params` is an object, or null for none.
    std::uint64_t request_devtools(const std::string& method, const json::Value& params);
    // The answer to a request, once it came: the value or the error text.
    const json::Result<json::Value, std::string>* answer(std::uint64_t id) const;

    struct Note {
        std::string kind; // "posted" or "evaluated"
        std::string text;
    };
    // The notes taken in since the last call, oldest first: the caller keeps what it needs.
    std::vector<Note> take_notes() { return std::exchange(notes_, {}); }

private:
    PageControl(int host_end, int web_view_end)
        : host_end_(host_end), web_view_end_(web_view_end) {}
    std::uint64_t request(const char* key, const std::string& text,
                          const json::Value& params = nullptr);

    int host_end_ = -1;
    int web_view_end_ = -1;
    std::uint64_t next_id_ = 1;
    std::string incoming_;
    std::vector<Note> notes_;
    std::map<std::uint64_t, json::Result<json::Value, std::string>> answers_;
};

} // namespace host_tool

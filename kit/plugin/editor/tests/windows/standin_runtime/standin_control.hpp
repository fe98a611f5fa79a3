#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// What a test can ask of the stand-in runtime that the loader loaded: the calls the plug-in made
// on its objects, and the browser's side of the conversation (requests, page messages, failures).
namespace standin {

struct FetchResult {
    int status;
    std::wstring reason;
    std::vector<std::pair<std::wstring, std::wstring>> headers;
    std::string body;
};

class Control {
public:
    // Every call the plug-in made on the stand-in's objects, one line each, oldest first, e.g.
    // "CreateEnvironment folder=<path or (default)>", "CreateController",
    // "AddScriptToExecuteOnDocumentCreated <script>", "AddWebResourceRequestedFilter <uri>
    // <context>", "Navigate <url>", "ExecuteScript <script>", "put_Bounds 0 0 800 600",
    // "put_ZoomFactor 1.5", "put_IsVisible 0", "Close", "Release controller".
    virtual std::vector<std::string> calls() const = 0;
    virtual void clear_calls() = 0;
    // Environments alive now.
    virtual std::size_t environments() const = 0;
    // Plays the browser: a request through the registered resource handler(s), as the page would
    // make it. Status 0 when no filter matched.
    virtual FetchResult fetch(const std::wstring& url) = 0;
    // A web message as the page posts it: from the main frame, or from a child frame, with the
    // sender's URL.
    virtual void post_message(const std::wstring& text, const std::wstring& source_url,
                              bool main_frame) = 0;
    // The next call of the named method (as in calls(), e.g. "CreateController", "put_Bounds",
    // "ExecuteScript", "CreateEnvironment") fails with the HRESULT.
    virtual void fail_next(const std::string& method, long hresult) = 0;
    // The browser process exits: ProcessFailed (BROWSER_PROCESS_EXITED) is raised, and every call
    // afterwards fails.
    virtual void end_browser_process() = 0;
    // Scripts registered for document creation that would run now in the main frame / in a child
    // frame.
    virtual std::vector<std::wstring> document_scripts(bool main_frame) const = 0;

protected:
    ~Control() = default;
};

} // namespace standin

extern "C" __declspec(dllexport) standin::Control* standin_control();

#pragma once

#include "browser.hpp"
#include "standin_control.hpp"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// A web view as the browser side sees it: what the control's fetch and post_message reach.
class LiveView {
public:
    // The response of the view's resource handlers to a request; nothing when no filter matches.
    virtual std::optional<FetchResult> fetch(const std::wstring& url) = 0;
    virtual void receive_message(const std::wstring& text, const std::wstring& source_url) = 0;
    virtual void browser_ended() = 0;
    virtual std::vector<std::wstring> document_scripts() const = 0;

protected:
    ~LiveView() = default;
};

// The one control of the DLL: the call log, the failures asked for, and the environments and web
// views alive now (newest last; the control's operations reach the newest that answers).
class State final : public Control {
public:
    static State& get();

    void record(std::string line);
    std::optional<HRESULT> take_failure(const std::string& method);
    void add_environment(Browser& browser);
    void remove_environment(Browser& browser);
    void add_view(LiveView& view);
    void remove_view(LiveView& view);

    std::vector<std::string> calls() const override;
    void clear_calls() override;
    std::size_t environments() const override;
    FetchResult fetch(const std::wstring& url) override;
    void post_message(const std::wstring& text, const std::wstring& source_url,
                      bool main_frame) override;
    void fail_next(const std::string& method, long hresult) override;
    void end_browser_process() override;
    std::vector<std::wstring> document_scripts(bool main_frame) const override;

private:
    std::vector<LiveView*> views() const;

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::map<std::string, HRESULT> failures_;
    std::vector<Browser*> browsers_;
    std::vector<LiveView*> views_;
};

} // namespace standin

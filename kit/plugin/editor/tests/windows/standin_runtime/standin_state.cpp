#include "standin_state.hpp"

#include "com_support.hpp"

#include <algorithm>

namespace standin {

State& State::get() {
    static State state;
    return state;
}

void State::record(std::string line) {
    const std::lock_guard lock(mutex_);
    calls_.push_back(std::move(line));
}

std::optional<HRESULT> State::take_failure(const std::string& method) {
    const std::lock_guard lock(mutex_);
    const auto found = failures_.find(method);
    if (found == failures_.end()) return std::nullopt;
    const HRESULT result = found->second;
    failures_.erase(found);
    return result;
}

void State::add_environment(Browser& browser) {
    const std::lock_guard lock(mutex_);
    browsers_.push_back(&browser);
}

void State::remove_environment(Browser& browser) {
    const std::lock_guard lock(mutex_);
    std::erase(browsers_, &browser);
}

void State::add_view(LiveView& view) {
    const std::lock_guard lock(mutex_);
    views_.push_back(&view);
}

void State::remove_view(LiveView& view) {
    const std::lock_guard lock(mutex_);
    std::erase(views_, &view);
}

std::vector<LiveView*> State::views() const {
    const std::lock_guard lock(mutex_);
    return {views_.rbegin(), views_.rend()};
}

std::vector<std::string> State::calls() const {
    const std::lock_guard lock(mutex_);
    return calls_;
}

void State::clear_calls() {
    const std::lock_guard lock(mutex_);
    calls_.clear();
}

std::size_t State::environments() const {
    const std::lock_guard lock(mutex_);
    return browsers_.size();
}

FetchResult State::fetch(const std::wstring& url) {
    for (LiveView* view : views()) {
        if (auto result = view->fetch(url)) return *result;
    }
    return {0, L"no filter matched", {}, {}};
}

void State::post_message(const std::wstring& text, const std::wstring& source_url,
                         bool main_frame) {
    // A child frame's message goes only to that frame's own event, which the stand-in does not
    // offer: the web view's WebMessageReceived never sees it.
    if (!main_frame) return;
    const auto live = views();
    if (!live.empty()) live.front()->receive_message(text, source_url);
}

void State::fail_next(const std::string& method, long hresult) {
    const std::lock_guard lock(mutex_);
    failures_[method] = static_cast<HRESULT>(hresult);
}

void State::end_browser_process() {
    {
        const std::lock_guard lock(mutex_);
        for (Browser* browser : browsers_)
            browser->ended = true;
    }
    for (LiveView* view : views())
        view->browser_ended();
}

std::vector<std::wstring> State::document_scripts(bool) const {
    // The runtime runs document-creation scripts in child frames as well as in the main frame;
    // keeping to the main frame is the scripts' own business.
    const auto live = views();
    return live.empty() ? std::vector<std::wstring>() : live.front()->document_scripts();
}

HRESULT begin_call(const Browser& browser, const std::string& method, const std::string& line) {
    State& state = State::get();
    state.record(line);
    if (const auto failure = state.take_failure(method)) return *failure;
    return browser.ended ? browser_gone : S_OK;
}

} // namespace standin

extern "C" __declspec(dllexport) standin::Control* standin_control() {
    return &standin::State::get();
}

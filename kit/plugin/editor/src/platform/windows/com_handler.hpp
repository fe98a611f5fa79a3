#pragma once

#include "com_object.hpp"

#include <functional>

namespace editor::webview2 {

namespace detail {

template <typename Method>
struct InvokeArguments;
template <typename Interface, typename... Args>
struct InvokeArguments<HRESULT (STDMETHODCALLTYPE Interface::*)(Args...)> {
    using Function = std::function<HRESULT(Args...)>;
    template <typename Base, const IID& iid>
    class Handler final : public ComObject<Base, iid> {
    public:
        explicit Handler(Function function) : function_(std::move(function)) {}
        HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return function_(args...); }

    private:
        Function function_;
    };
};

} // namespace detail

// A WebView2 completion or event handler (one Invoke method, whatever its arguments) that calls
// the function.
template <typename Interface, const IID& iid, typename Function>
ComPtr<Interface> make_handler(Function&& function) {
    using Arguments = detail::InvokeArguments<decltype(&Interface::Invoke)>;
    return make_com<typename Arguments::template Handler<Interface, iid>>(
        typename Arguments::Function(std::forward<Function>(function)));
}

} // namespace editor::webview2

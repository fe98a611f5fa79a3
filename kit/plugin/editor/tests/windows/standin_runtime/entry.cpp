// The client DLL's one export, as the WebView2 loader calls it.
#include "environment.hpp"
#include "message_queue.hpp"
#include "standin_driver.hpp"
#include "standin_state.hpp"

#include <text/wide.hpp>

extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE
    CreateWebViewEnvironmentWithOptionsInternal(
        bool, int, PCWSTR data_folder, IUnknown*,
        ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    using namespace standin;
    if (!handler) return E_POINTER;
    State& state = State::get();
    state.record("CreateEnvironment folder=" +
                 (data_folder ? text::from_wide(data_folder) : std::string("(default)")));
    if (const auto failure = state.take_failure("CreateEnvironment")) return *failure;
    post_to_this_thread([handler = hold(handler)] {
        const auto environment = make<Environment>();
        handler->Invoke(S_OK, environment.Get());
        on_environment_created(State::get());
    });
    return S_OK;
}

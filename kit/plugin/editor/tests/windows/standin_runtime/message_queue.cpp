#include "message_queue.hpp"

#include <windows.h>

namespace standin {
namespace {

constexpr UINT run_task = WM_APP + 1;
constexpr wchar_t window_class[] = L"StandinRuntimeQueue";

LRESULT CALLBACK queue_procedure(HWND window, UINT message, WPARAM word, LPARAM parameter) {
    if (message == run_task) {
        const auto* task = reinterpret_cast<std::function<void()>*>(parameter);
        (*task)();
        delete task;
        return 0;
    }
    return ::DefWindowProcW(window, message, word, parameter);
}

HINSTANCE this_module() {
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                             GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&queue_procedure), &module);
    return module;
}

HWND queue_window() {
    thread_local HWND window = [] {
        WNDCLASSW description{};
        description.lpfnWndProc = queue_procedure;
        description.hInstance = this_module();
        description.lpszClassName = window_class;
        ::RegisterClassW(&description);
        return ::CreateWindowExW(0, window_class, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 description.hInstance, nullptr);
    }();
    return window;
}

} // namespace

void post_to_this_thread(std::function<void()> task) {
    auto* posted = new std::function<void()>(std::move(task));
    if (!::PostMessageW(queue_window(), run_task, 0, reinterpret_cast<LPARAM>(posted)))
        delete posted;
}

} // namespace standin

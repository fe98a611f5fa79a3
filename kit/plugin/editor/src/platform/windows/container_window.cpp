#include "container_window.hpp"

#include <algorithm>

namespace editor::webview2 {

namespace {

constexpr const wchar_t* class_name = L"KorvaneZentrelWebViewContainer";

// The class belongs to the module this code is in (the plug-in file), not to the host.
HINSTANCE this_module() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&this_module), &module);
    return module;
}

bool register_class(HINSTANCE module) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(module, class_name, &existing)) return true;
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = module;
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.lpszClassName = class_name;
    return RegisterClassExW(&window_class) != 0;
}

int pixels(std::uint32_t size) {
    return static_cast<int>(std::min<std::uint32_t>(size, 0x7fffffff));
}

} // namespace

ContainerWindow::ContainerWindow(HWND parent, const Bounds& bounds) {
    const HINSTANCE module = this_module();
    if (parent == nullptr || !IsWindow(parent) || !register_class(module)) return;
    window_ = CreateWindowExW(0, class_name, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, bounds.x,
                              bounds.y, pixels(bounds.width), pixels(bounds.height), parent,
                              nullptr, module, nullptr);
}

ContainerWindow::~ContainerWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
}

bool ContainerWindow::move(const Bounds& bounds) {
    return MoveWindow(window_, bounds.x, bounds.y, pixels(bounds.width), pixels(bounds.height),
                      TRUE) != 0;
}

void ContainerWindow::show(bool visible) {
    ShowWindow(window_, visible ? SW_SHOW : SW_HIDE);
}

} // namespace editor::webview2

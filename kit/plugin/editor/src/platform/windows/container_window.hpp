#pragma once

#include <editor/web_view.hpp>
#include <windows.h>

namespace editor::webview2 {

// The child window of the host's window that holds the web view; destroyed with this.
class ContainerWindow {
public:
    // Null handle when the window can't be made (no valid parent).
    ContainerWindow(HWND parent, const Bounds& bounds);
    ContainerWindow(const ContainerWindow&) = delete;
    ContainerWindow& operator=(const ContainerWindow&) = delete;
    ~ContainerWindow();

    HWND handle() const { return window_; }
    bool move(const Bounds& bounds);
    void show(bool visible);

private:
    HWND window_ = nullptr;
};

} // namespace editor::webview2

#pragma once

#include "cli_editor.hpp"

#include <clap/ext/gui.h>
#include <json/result.hpp>
#include <memory>
#include <string>
#include <windows.h>

namespace host_tool {

// The plug-in's editor in a top-level window of the tool, as a Windows host shows it: the
// window's handle goes to set_parent, the window starts at the editor's size, and when the
// window is resized the editor follows (adjust_size, then set_size). Its messages, and those of
// everything the plug-in made on this thread, are dispatched by run_until. Closing hides and
// destroys the editor, then the window.
class EditorWindow {
public:
    static json::Result<std::unique_ptr<EditorWindow>, std::string> open(const clap_plugin& plugin);

    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;
    ~EditorWindow();

    // Dispatches the thread's messages until the deadline.
    void run_until(EditorClock::time_point deadline);

private:
    EditorWindow(const clap_plugin& plugin, const clap_plugin_gui& gui)
        : plugin_(plugin), gui_(gui) {}
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void follow_size(std::uint32_t width, std::uint32_t height);

    const clap_plugin& plugin_;
    const clap_plugin_gui& gui_;
    HWND window_ = nullptr;
    bool editor_open_ = false;
};

} // namespace host_tool

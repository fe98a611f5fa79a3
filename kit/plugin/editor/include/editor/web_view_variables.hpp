#pragma once

namespace editor {

// The environment variables through which the project's own host tool drives the web view in
// its tests: the number of the control channel's socket (see the Chromium back end's
// ControlChannel), and "1" for a visible window while the editor opens.
inline constexpr const char* control_variable = "ZENTREL_WEBVIEW_CONTROL";
inline constexpr const char* window_variable = "ZENTREL_WEBVIEW_WINDOW";

} // namespace editor

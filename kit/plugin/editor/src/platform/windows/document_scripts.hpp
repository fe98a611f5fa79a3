#pragma once

#include <string>
#include <vector>

namespace editor::webview2 {

// The scripts to register for document creation: the frozen window.ipc, whose postMessage
// passes its text to WebView2's web-message channel, then the given ones. WebView2 runs such
// scripts in every frame, so each runs only when its document is the top one; each is wrapped
// in a block of its own, so a given script's own let and const stay inside it.
std::vector<std::string> main_frame_scripts(const std::vector<std::string>& given);

} // namespace editor::webview2

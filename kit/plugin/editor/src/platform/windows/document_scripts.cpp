#include "document_scripts.hpp"

namespace editor::webview2 {

namespace {

constexpr const char* ipc_script = R"((() => {
    const channel = window.chrome.webview;
    const ipc = Object.freeze({ postMessage(message) { channel.postMessage(String(message)); } });
    Object.defineProperty(window, "ipc", { value: ipc, writable: false, configurable: false });
})();)";

std::string in_main_frame(const std::string& script) {
    return "if (window === window.top) {\n" + script + "\n}";
}

} // namespace

std::vector<std::string> main_frame_scripts(const std::vector<std::string>& given) {
    std::vector<std::string> scripts{in_main_frame(ipc_script)};
    for (const std::string& script : given)
        scripts.push_back(in_main_frame(script));
    return scripts;
}

} // namespace editor::webview2

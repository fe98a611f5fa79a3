#include "cli_editor.hpp"

namespace host_tool {

const char* const editor_usage = R"(
Editor mode:
  --editor             open the plug-in's editor while the run plays in real time, and close
                       it at the end (Linux: its page in a headless browser; Windows: in a
                       window of this tool, through the WebView2 runtime)
  --show               with --editor and a display (Linux): show the page in a browser window
  --evaluate SCRIPT    with --editor (Linux): run SCRIPT in the page once it runs (a promise is
                       awaited) and print "FRAME evaluated RESULT"; repeatable, in turn
  --screenshot FILE    with --editor (Linux): save the page as a PNG file after the last block
)";

std::optional<json::Result<bool, std::string>>
parse_editor_option(const std::vector<std::string>& args, std::size_t& i, EditorSettings& editor) {
    const std::string& arg = args[i];
    if (arg == "--editor") {
        editor.open = true;
        return true;
    }
    if (arg == "--show") {
        editor.window = true;
        return true;
    }
    if (arg != "--evaluate" && arg != "--screenshot") return std::nullopt;
    if (i + 1 == args.size()) return json::fail(arg + " needs a value");
    const std::string& value = args[++i];
    if (arg == "--evaluate") {
        editor.scripts.push_back(value);
    } else {
        editor.screenshot = value;
    }
    return true;
}

json::Result<bool, std::string> check_editor_settings(const EditorSettings& editor) {
    if (editor.open) return true;
    if (editor.window) return json::fail(std::string("--show needs --editor"));
    if (!editor.scripts.empty()) return json::fail(std::string("--evaluate needs --editor"));
    if (editor.screenshot) return json::fail(std::string("--screenshot needs --editor"));
    return true;
}

} // namespace host_tool

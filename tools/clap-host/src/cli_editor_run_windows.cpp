#include "cli_editor.hpp"

namespace host_tool {

// The editor's web view on Windows is a binding this build doesn't include.
json::Result<bool, std::string> run_with_editor(const clap_plugin&, FdWatch&, const EditorSettings&,
                                                const PlaySettings&, const BlockRunner&,
                                                const LineSink&) {
    return json::fail(std::string("The editor mode needs the Linux build"));
}

} // namespace host_tool

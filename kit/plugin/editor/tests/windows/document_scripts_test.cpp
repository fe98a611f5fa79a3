// The WebView2 back end's document-creation scripts, run in Node as the runtime runs them: in the
// main frame and in a child frame, each with its own window and web-message channel.
#include "document_scripts.hpp"
#include "linux/temporary_path.hpp"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <json/value.hpp>
#include <json/write.hpp>
#include <string>

namespace {

// Runs every script in a window of its own, the top one or a child frame's, and reports what the
// page can see of it.
constexpr const char* harness = R"((scripts) => {
    const frame = (isTop) => {
        const posted = [];
        const window = { chrome: { webview: { postMessage: (m) => posted.push(m) } } };
        window.top = isTop ? window : {};
        for (const script of scripts) new Function("window", script)(window);
        const found = Object.getOwnPropertyDescriptor(window, "ipc");
        if (found === undefined) return { ipc: false, plugin: window.__KORVANE_PLUGIN__ === true };
        window.ipc.postMessage(42);
        window.ipc.postMessage("text");
        // A page script can't take the channel away or change it.
        window.ipc = null;
        window.ipc.postMessage = null;
        return { ipc: true, plugin: window.__KORVANE_PLUGIN__ === true, posted,
                 intact: typeof window.ipc.postMessage === "function" };
    };
    console.log(JSON.stringify({ main: frame(true), child: frame(false) }));
})";

std::string run_in_node(const std::vector<std::string>& scripts) {
    json::Array texts;
    for (const std::string& script : scripts)
        texts.emplace_back(script);
    const auto file = editor_tests::temporary_path("document-scripts.js");
    std::ofstream(file) << "(" << harness << ")(" << json::write(json::Value(std::move(texts)))
                        << ");\n";
    std::string output;
    if (FILE* node = ::popen(("node " + file.string()).c_str(), "r")) {
        char buffer[4096];
        while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, node)) {
            output.append(buffer, read);
        }
        ::pclose(node);
    }
    std::filesystem::remove(file);
    return output;
}

TEST(DocumentScripts, OfferAFrozenIpcAndTheGivenScriptsInTheMainFrameOnly) {
    const auto scripts = editor::webview2::main_frame_scripts({"window.__KORVANE_PLUGIN__ = true"});
    EXPECT_EQ(run_in_node(scripts),
              R"({"main":{"ipc":true,"plugin":true,"posted":["42","text"],"intact":true},)"
              R"("child":{"ipc":false,"plugin":false}})"
              "\n");
}

} // namespace

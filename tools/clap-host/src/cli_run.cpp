#include "cli.hpp"
#include "host_tool/event_text.hpp"
#include "host_tool/host.hpp"
#include "host_tool/memory_streams.hpp"
#include "host_tool/plugin_file.hpp"

#include <clap/binding/host_log.hpp>
#include <clap/state.hpp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

namespace host_tool {

namespace {

constexpr const char* usage = R"(Usage: clap-host PLUGIN.clap [options]

Loads a CLAP plug-in file, runs its whole lifecycle (entry, factory, init, activate,
start_processing, the blocks, stop_processing, deactivate, destroy) and prints every event the
plug-in sends, one per line: the frame counted from the start of the run, then the event, for
example "480 midi b0 10 40". What the plug-in logs goes to the standard error stream.

Options:
  --seconds S          how long to run (default 2)
  --rate HZ            sample rate (default 48000)
  --block N            frames per block (default 512; the last block may be shorter)
  --tempo BPM          the transport's tempo (default 120)
  --position BEATS     the song position at the first frame (default 0)
  --stopped            report the transport as stopped: the position stays put
  --no-transport       send the blocks without a transport
  --midi F:SS,DD,DD    feed a MIDI message (three hexadecimal bytes) at frame F; repeatable
  --patch FILE         load a patch file through clap.state, as {"patch": FILE, "version": 1}
  --state FILE         load a saved plug-in state through clap.state
  --help               print this text

Exit status: 0 after a complete run, 1 when the plug-in or a file fails, 2 for a wrong
command line.
)";

std::optional<std::string> read_file(const std::string& utf8_path) {
    std::ifstream file(std::filesystem::path(std::u8string(utf8_path.begin(), utf8_path.end())),
                       std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (file.bad()) return std::nullopt;
    return std::move(bytes).str();
}

// The state to load, if the command line asks for one: a state file as it is, a patch file
// wrapped as a state.
json::Result<std::optional<std::string>, std::string> state_to_load(const CliSettings& settings) {
    const auto& path = settings.patch_path ? settings.patch_path : settings.state_path;
    if (!path) return std::optional<std::string>();
    auto bytes = read_file(*path);
    if (!bytes) return json::fail("Couldn't read " + *path);
    if (settings.patch_path) *bytes = "{\"patch\":" + *bytes + ",\"version\":1}";
    return std::optional<std::string>(std::move(bytes));
}

json::Result<bool, std::string> load_state(const PluginHandle& handle, const std::string& path,
                                           std::string bytes) {
    const auto* state = handle.extension<clap_plugin_state>(CLAP_EXT_STATE);
    if (state == nullptr) {
        return json::fail("The plug-in offers no clap.state extension, so " + path +
                          " can't be loaded");
    }
    const MemoryInput input(std::move(bytes));
    if (!state->load(&handle.plugin(), input.record())) {
        return json::fail("The plug-in couldn't load " + path);
    }
    return true;
}

// Activates, runs the blocks, and deactivates again whatever happens in between.
json::Result<bool, std::string> run_active(const clap_plugin& plugin, const PlaySettings& play,
                                           std::ostream& out) {
    if (!plugin.activate(&plugin, play.sample_rate, 1, play.block_size)) {
        return json::fail(std::string("The plug-in refused to activate"));
    }
    json::Result<bool, std::string> result = true;
    if (plugin.start_processing(&plugin)) {
        auto played =
            host_tool::play(plugin, play, [&](std::uint64_t frame, const clap_event_header& event) {
                out << event_line(frame, event) << '\n';
            });
        plugin.stop_processing(&plugin);
        if (!played) result = json::fail(std::move(played).error());
    } else {
        result = json::fail(std::string("The plug-in refused to start processing"));
    }
    plugin.deactivate(&plugin);
    return result;
}

json::Result<bool, std::string> run(const CliSettings& settings, std::ostream& out,
                                    std::ostream& err) {
    auto state = state_to_load(settings);
    if (!state) return json::fail(std::move(state).error());

    auto file = PluginFile::open(settings.plugin_path);
    if (!file) return json::fail(std::move(file).error());
    Host host([&](clap_log_severity severity, std::string_view message) {
        err << "plug-in log [" << clap::severity_name(severity) << "] " << message << std::endl;
    });
    FdWatch watch;
    if (settings.editor.open) host.watch_descriptors(watch);
    auto handle = PluginHandle::create(*file, host.record());
    if (!handle) return json::fail(std::move(handle).error());
    const clap_plugin& plugin = handle->plugin();
    if (!plugin.init(&plugin)) return json::fail(std::string("The plug-in's init failed"));

    if (*state) {
        const std::string& path = settings.patch_path ? *settings.patch_path : *settings.state_path;
        auto loaded = load_state(*handle, path, std::move(**state));
        if (!loaded) return loaded;
    }
    if (settings.editor.open) {
        return run_with_editor(
            plugin, watch, settings.editor, settings.play,
            [&](const PlaySettings& play) { return run_active(plugin, play, out); }, out);
    }
    return run_active(plugin, settings.play, out);
}

} // namespace

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto settings = parse_arguments(args);
    if (!settings) {
        err << settings.error() << "\n\n" << usage << editor_usage;
        return 2;
    }
    if (settings->help) {
        out << usage << editor_usage;
        return 0;
    }
    const auto result = run(*settings, out, err);
    out.flush();
    if (!result) {
        err << result.error() << '\n';
        return 1;
    }
    return 0;
}

} // namespace host_tool

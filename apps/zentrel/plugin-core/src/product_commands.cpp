#include "zentrel/product_commands.hpp"

#include <core/command_args.hpp>
#include <core/preset_commands.hpp>
#include <core/preset_store.hpp>
#include <json/parse.hpp>
#include <span>
#include <utility>

namespace zentrel {
namespace {

// The preset library's folder name under Documents, and its files' extension.
constexpr std::string_view preset_folder_name = "Korvane Zentrel";
constexpr std::string_view preset_extension = "kvzen";

// Each value through its exact double (0.1f is 0.10000000149011612); the writer turns values
// that are not finite into null.
json::Value numbers(std::span<const float> values) {
    json::Array array;
    array.reserve(values.size());
    for (const float value : values)
        array.emplace_back(static_cast<double>(value));
    return json::Value(std::move(array));
}

json::Value plugin_init(const SharedState& shared) {
    json::Object init;
    // The plug-in offers no CV channels.
    init.insert_or_assign("cvChannels", 0);
    init.insert_or_assign("patch", shared.patch.stored_patch().value_or(nullptr));
    return json::Value(std::move(init));
}

json::Value live_values(SharedState& shared) {
    const LiveSnapshot snapshot = shared.live_snapshot();
    const std::span<const float> frame(snapshot.current);
    json::Object values;
    values.insert_or_assign("sources", numbers(frame.first(live_tap_count)));
    values.insert_or_assign("outputs", numbers(frame.last(live_output_count)));
    values.insert_or_assign("trace", numbers(snapshot.trace));
    return json::Value(std::move(values));
}

core::CommandOutcome set_patch(SharedState& shared, std::string_view cmd, const json::Value& args) {
    auto text = core::required_string_arg(cmd, args, "patch");
    if (!text) return core::CommandError{std::move(text).error()};
    auto value = json::parse(*text);
    if (!value) return core::CommandError{core::json_error_text(value.error())};
    if (!shared.patch.store_patch(std::move(value).value())) {
        return core::CommandError{"That isn't a patch Zentrel can read"};
    }
    return json::Value();
}

} // namespace

core::CommandOutcome handle_product_command(SharedState& shared, std::string_view cmd,
                                            const json::Value& args) {
    if (cmd == "plugin_init") return plugin_init(shared);
    if (cmd == "live_values") return live_values(shared);
    if (cmd == "restart") {
        shared.restart_requested.store(true);
        return json::Value();
    }
    if (cmd == "set_patch") return set_patch(shared, cmd, args);
    if (cmd == "midi_choose") return json::Value();
    if (cmd == "engine_state") return json::Value(json::Object({{"output", nullptr}}));
    if (cmd == "midi_outputs") return json::Value(json::Array());
    return core::handle_preset_command(core::PresetStore(preset_folder_name, preset_extension), cmd,
                                       args);
}

} // namespace zentrel

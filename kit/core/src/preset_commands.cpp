#include <array>
#include <core/command_args.hpp>
#include <core/preset_commands.hpp>
#include <cstddef>
#include <json/parse.hpp>
#include <string>
#include <zentrel/patch.hpp>

namespace core {
namespace {

// The named string arguments in order; the first one missing is the error.
template <std::size_t N>
Fallible<std::array<std::string, N>> string_args(std::string_view cmd, const json::Value& args,
                                                 const char* const (&keys)[N]) {
    std::array<std::string, N> values;
    for (std::size_t i = 0; i < N; ++i) {
        auto value = required_string_arg(cmd, args, keys[i]);
        if (!value.ok()) return json::fail(value.error());
        values[i] = std::move(value).value();
    }
    return values;
}

CommandOutcome null_or_error(const Status& status) {
    if (!status.ok()) return CommandError{status.error()};
    return json::Value();
}

CommandOutcome list(const PresetStore& store) {
    auto names = store.list();
    if (!names.ok()) return CommandError{names.error()};
    json::Array values;
    for (std::string& name : names.value())
        values.emplace_back(std::move(name));
    return json::Value(std::move(values));
}

CommandOutcome read(const PresetStore& store, std::string_view cmd, const json::Value& args) {
    auto name = string_args(cmd, args, {"name"});
    if (!name.ok()) return CommandError{name.error()};
    auto text = store.read((*name)[0]);
    if (!text.ok()) return CommandError{text.error()};
    return json::Value(std::move(text).value());
}

CommandOutcome write(const PresetStore& store, std::string_view cmd, const json::Value& args) {
    auto given = string_args(cmd, args, {"name", "patch"});
    if (!given.ok()) return CommandError{given.error()};
    const auto& [name, patch] = given.value();
    // Only a readable patch is written; its error comes before any error of the name.
    auto checked = check_preset_patch(patch);
    if (!checked.ok()) return CommandError{checked.error()};
    return null_or_error(store.write(name, patch));
}

CommandOutcome remove(const PresetStore& store, std::string_view cmd, const json::Value& args) {
    auto name = string_args(cmd, args, {"name"});
    if (!name.ok()) return CommandError{name.error()};
    return null_or_error(store.remove((*name)[0]));
}

CommandOutcome rename(const PresetStore& store, std::string_view cmd, const json::Value& args) {
    auto names = string_args(cmd, args, {"from", "to"});
    if (!names.ok()) return CommandError{names.error()};
    return null_or_error(store.rename((*names)[0], (*names)[1]));
}

} // namespace

CommandOutcome handle_preset_command(const PresetStore& store, std::string_view cmd,
                                     const json::Value& args) {
    if (cmd == "presets_list") return list(store);
    if (cmd == "preset_read") return read(store, cmd, args);
    if (cmd == "preset_write") return write(store, cmd, args);
    if (cmd == "preset_delete") return remove(store, cmd, args);
    if (cmd == "preset_rename") return rename(store, cmd, args);
    return NotHandled{};
}

Status check_preset_patch(std::string_view text) {
    // Loading a preset parses its text first, and the parser limits nesting everywhere, while the
    // text reader skips unknown keys at any depth: a preset is written only if it can be loaded.
    auto parsed = json::parse(text);
    if (!parsed.ok()) return json::fail(json_error_text(parsed.error()));
    auto patch = zentrel::Patch::from_json_text(text);
    if (!patch.ok()) return json::fail(json_error_text(patch.error()));
    return Done{};
}

} // namespace core

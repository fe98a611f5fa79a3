#include "core/patch_state.hpp"

#include <json/parse.hpp>
#include <json/write.hpp>
#include <utility>

namespace core {

bool PatchState::store_patch(json::Value value) {
    auto patch = zentrel::Patch::from_json_value(value);
    if (!patch) return false;
    // What a store replaces is dropped after the lock is released, so the audio thread's try
    // finds the lock busy for a move only, not for freeing the old patch.
    std::optional<zentrel::Patch> replaced_patch(std::move(patch).value());
    {
        const std::lock_guard lock(pending_lock_);
        pending_.swap(replaced_patch);
    }
    std::optional<json::Value> replaced_value(std::move(value));
    {
        const std::lock_guard lock(stored_lock_);
        stored_.swap(replaced_value);
    }
    return true;
}

std::optional<json::Value> PatchState::stored_patch() const {
    const std::lock_guard lock(stored_lock_);
    return stored_;
}

std::optional<zentrel::Patch> PatchState::take_pending() {
    const std::lock_guard lock(pending_lock_);
    return std::exchange(pending_, std::nullopt);
}

std::optional<zentrel::Patch> PatchState::try_take_pending() noexcept {
    const std::unique_lock lock(pending_lock_, std::try_to_lock);
    if (!lock.owns_lock()) return std::nullopt;
    return std::exchange(pending_, std::nullopt);
}

bool PatchState::load(std::string_view bytes) {
    // The state holds the patch one level below its own object: every patch that set_patch
    // accepts must load again from the state it is saved in.
    const auto state = json::parse(bytes, json::nesting_budget + 1);
    if (!state) return false;
    if (state->is(json::Value::Kind::Object)) {
        const json::Value* patch = state->as_object().find("patch");
        if (patch != nullptr && !patch->is(json::Value::Kind::Null) && !store_patch(*patch)) {
            return false;
        }
    }
    load_count_.fetch_add(1);
    return true;
}

std::string PatchState::save() const {
    json::Object state;
    state.insert_or_assign("patch", stored_patch().value_or(nullptr));
    state.insert_or_assign("version", 1);
    return json::write(json::Value(std::move(state)));
}

} // namespace core

#pragma once

#include <atomic>
#include <cstdint>
#include <json/value.hpp>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <zentrel/patch.hpp>

namespace core {

// The user's patch as the main thread hands it to the audio thread, kept twice: as the JSON
// value last accepted (saved with the host's project and shown by the page, never rewritten
// from the read patch) and as the read patch waiting for the audio thread. Each half has its
// own lock and no call holds both; the audio thread only ever tries its lock.
class PatchState {
public:
    // Reads a patch from a copy of `value`. When the reader accepts it, the patch becomes the
    // pending one (a patch still pending is dropped) and `value` itself the stored one; when
    // it refuses, nothing changes and the result is false.
    bool store_patch(json::Value value);

    // A copy of the stored value; none until a patch was accepted. Main thread.
    std::optional<json::Value> stored_patch() const;

    // Moves the pending patch out, waiting for its lock. Main thread (activation).
    std::optional<zentrel::Patch> take_pending();

    // Moves the pending patch out when its lock is free at once; otherwise none, and the patch
    // stays pending for the next try. Audio thread: never waits, never allocates.
    std::optional<zentrel::Patch> try_take_pending() noexcept;

    // Reads a plug-in state: one whole JSON text, only whitespace after it. A non-null
    // "patch" member of a top-level object is stored as `store_patch` does; anything else is
    // kept as it was. True, and one more in `load_count`, unless the text is no JSON or its
    // patch is refused.
    bool load(std::string_view bytes);

    // The plug-in state text: {"patch":<stored value or null>,"version":1}, compact, with the
    // keys of every object in ascending order.
    std::string save() const;

    // How many loads have succeeded since creation, wrapping.
    std::uint32_t load_count() const { return load_count_.load(); }

private:
    mutable std::mutex stored_lock_;
    std::optional<json::Value> stored_;
    std::mutex pending_lock_;
    std::optional<zentrel::Patch> pending_;
    std::atomic<std::uint32_t> load_count_{0};
};

} // namespace core

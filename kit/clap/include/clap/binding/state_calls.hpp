#pragma once

#include "clap/binding/plugin_binding.hpp"
#include "clap/binding/state_streams.hpp"

#include <clap/ext/state.h>
#include <string>
#include <string_view>

namespace clap {

// The clap.state calls of an Instance with
//   std::string save_state() const;  bool load_state(std::string_view bytes);
// forwarded once init has completed. A missing stream, or one without its function, is
// refused as the host's fault; a stream that fails, or a state the instance refuses, fails the
// call with the plug-in's error.
template <class Instance>
struct StateCalls {
    // [main-thread], from init on
    static bool save(const clap_plugin* plugin, const clap_ostream* stream) {
        constexpr const char* call = "clap_plugin_state.save";
        auto* binding = PluginBinding<Instance>::ready_binding(plugin, call);
        if (binding == nullptr || !usable(*binding, stream, call)) return false;
        return binding->guarded(call, [&] {
            if (write_all(*stream, binding->instance().save_state())) return true;
            binding->report_error("Couldn't write the plugin state");
            return false;
        });
    }

    // [main-thread], from init on
    static bool load(const clap_plugin* plugin, const clap_istream* stream) {
        constexpr const char* call = "clap_plugin_state.load";
        auto* binding = PluginBinding<Instance>::ready_binding(plugin, call);
        if (binding == nullptr || !usable(*binding, stream, call)) return false;
        return binding->guarded(call, [&] {
            const auto bytes = read_all(*stream);
            if (bytes && binding->instance().load_state(*bytes)) return true;
            binding->report_error("Couldn't read the plugin state");
            return false;
        });
    }

private:
    static bool usable(const BindingCore& binding, const clap_ostream* stream, const char* call) {
        return binding.given(stream, call, "stream") &&
               binding.given(reinterpret_cast<const void*>(stream->write), call, "write function");
    }
    static bool usable(const BindingCore& binding, const clap_istream* stream, const char* call) {
        return binding.given(stream, call, "stream") &&
               binding.given(reinterpret_cast<const void*>(stream->read), call, "read function");
    }
};

// The clap.state table of an Instance.
template <class Instance>
inline constexpr clap_plugin_state state_calls{&StateCalls<Instance>::save,
                                               &StateCalls<Instance>::load};

} // namespace clap

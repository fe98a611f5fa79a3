#include "clap_module.hpp"
#include "own_module.hpp"
#include "plugin_factory.hpp"

#include <clap/binding/host_log.hpp>
#include <clap/module_export.hpp>
#include <mutex>
#include <optional>
#include <utility>

namespace vst3_kit {

namespace {

// The kit's start-up, done at the host's first GetPluginFactory and undone by ExitDll.
struct Started {
    explicit Started(ClapModule started_clap)
        : clap(std::move(started_clap)), factory(clap.descriptors()) {}

    ClapModule clap;
    PluginFactory factory;
};

std::mutex start_mutex;
std::optional<Started> started;

vst3::IPluginFactory* plugin_factory() {
    const std::lock_guard lock(start_mutex);
    if (!started) {
        const OwnModule own = find_own_module();
        auto clap = ClapModule::start(own.entry, own.path);
        if (!clap) {
            clap::report_on_stderr("VST3 module", CLAP_LOG_ERROR, clap.error().c_str());
            return nullptr;
        }
        started.emplace(std::move(clap).value());
    }
    started->factory.addRef();
    return &started->factory;
}

bool exit_module() {
    const std::lock_guard lock(start_mutex);
    started.reset();
    return true;
}

} // namespace

} // namespace vst3_kit

extern "C" {

KV_MODULE_EXPORT vst3::IPluginFactory* VST3_CALL GetPluginFactory() {
    return vst3_kit::plugin_factory();
}

KV_MODULE_EXPORT bool InitDll() {
    return true;
}

KV_MODULE_EXPORT bool ExitDll() {
    return vst3_kit::exit_module();
}

} // extern "C"

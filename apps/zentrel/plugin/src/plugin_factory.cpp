#include "entry_data.hpp"
#include "identity.hpp"
#include "plugin_instance.hpp"
#include "product_url.hpp"

#include <clap/binding/host_log.hpp>
#include <clap/binding/plugin_binding.hpp>
#include <clap/plugin-features.h>
#include <cstdint>
#include <string_view>

namespace zentrel {

namespace {

constexpr const char* features[] = {CLAP_PLUGIN_FEATURE_NOTE_EFFECT, CLAP_PLUGIN_FEATURE_UTILITY,
                                    nullptr};

bool factory_given(const clap_plugin_factory* factory, const char* call) {
    return clap::given_or_reported(factory, identity::name, call, "factory");
}

std::uint32_t get_plugin_count(const clap_plugin_factory* factory) {
    return factory_given(factory, "clap_plugin_factory.get_plugin_count") ? 1 : 0;
}

const clap_plugin_descriptor* get_plugin_descriptor(const clap_plugin_factory* factory,
                                                    std::uint32_t index) {
    if (!factory_given(factory, "clap_plugin_factory.get_plugin_descriptor")) return nullptr;
    return index == 0 ? &PluginFactory::of(factory).descriptor : nullptr;
}

const clap_plugin* create_plugin(const clap_plugin_factory* factory, const clap_host* host,
                                 const char* plugin_id) {
    constexpr const char* call = "clap_plugin_factory.create_plugin";
    if (!factory_given(factory, call) ||
        !clap::given_or_reported(host, identity::name, call, "host") ||
        !clap::given_or_reported(plugin_id, identity::name, call, "plugin id")) {
        return nullptr;
    }
    const clap_plugin_descriptor& descriptor = PluginFactory::of(factory).descriptor;
    if (std::string_view(plugin_id) != descriptor.id) return nullptr;
    return clap::PluginBinding<PluginInstance>::create(host, &descriptor);
}

} // namespace

PluginFactory make_plugin_factory() {
    return {
        {&get_plugin_count, &get_plugin_descriptor, &create_plugin},
        {identity::clap_version, identity::plugin_id, identity::name, identity::vendor,
         identity::product_url, "", "", identity::version, identity::description, features},
    };
}

} // namespace zentrel

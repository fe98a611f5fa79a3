#pragma once

#include <clap/factory/plugin-factory.h>
#include <clapwrapper/auv2.h>

namespace zentrel {

// The plug-in factory together with the descriptor it hands out. The CLAP record comes first,
// so a factory pointer leads back to the whole.
struct PluginFactory {
    clap_plugin_factory calls;
    clap_plugin_descriptor descriptor;

    static const PluginFactory& of(const clap_plugin_factory* factory) {
        return *reinterpret_cast<const PluginFactory*>(factory);
    }
};

// The AUv2 information factory together with the type and subtype it hands out.
struct Auv2InfoFactory {
    clap_plugin_factory_as_auv2 calls;
    clap_plugin_info_as_auv2 info;

    static const Auv2InfoFactory& of(const clap_plugin_factory_as_auv2* factory) {
        return *reinterpret_cast<const Auv2InfoFactory*>(factory);
    }
};

// What the first entry init builds and the last deinit drops.
struct EntryData {
    EntryData();

    PluginFactory plugin_factory;
    Auv2InfoFactory auv2_info_factory;
};

PluginFactory make_plugin_factory();
Auv2InfoFactory make_auv2_info_factory();

} // namespace zentrel

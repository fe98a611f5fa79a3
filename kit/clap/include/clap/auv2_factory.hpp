#pragma once

#include <cstdint>

// The factory that tells an AUv2 wrapper how to present each plug-in.
inline constexpr char CLAP_PLUGIN_FACTORY_INFO_AUV2[] = "clap.plugin-factory-info-as-auv2.draft0";

extern "C" {

struct clap_plugin_info_as_auv2 {
    char au_type[5]; // four characters and a NUL
    char au_subt[5];
};

struct clap_plugin_factory_as_auv2 {
    const char* manufacturer_code; // four characters
    const char* manufacturer_name;
    bool (*get_auv2_info)(const clap_plugin_factory_as_auv2* factory, std::uint32_t index,
                          clap_plugin_info_as_auv2* info);
};

} // extern "C"

static_assert(sizeof(clap_plugin_info_as_auv2) == 10);
static_assert(sizeof(clap_plugin_factory_as_auv2) == 24);

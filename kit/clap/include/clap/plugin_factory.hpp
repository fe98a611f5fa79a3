#pragma once

#include "clap/host.hpp"
#include "clap/plugin.hpp"

#include <cstdint>

inline constexpr char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";

extern "C" {

struct clap_plugin_factory {
    std::uint32_t (*get_plugin_count)(const clap_plugin_factory* factory);
    const clap_plugin_descriptor* (*get_plugin_descriptor)(const clap_plugin_factory* factory,
                                                           std::uint32_t index);
    const clap_plugin* (*create_plugin)(const clap_plugin_factory* factory, const clap_host* host,
                                        const char* plugin_id);
};

} // extern "C"

static_assert(sizeof(clap_plugin_factory) == 24);

#pragma once

#include "clap/plugin.hpp"
#include "clap/stream.hpp"

inline constexpr char CLAP_EXT_STATE[] = "clap.state";

extern "C" {

struct clap_plugin_state {
    bool (*save)(const clap_plugin* plugin, const clap_ostream* stream);
    bool (*load)(const clap_plugin* plugin, const clap_istream* stream);
};

} // extern "C"

static_assert(sizeof(clap_plugin_state) == 16);

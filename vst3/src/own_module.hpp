#pragma once

#include <clap/entry.hpp>
#include <string>

namespace vst3_kit {

// The module this code is linked into, as the kit finds it: its path in UTF-8 and the
// clap_entry it exports (looked up by name), or null when it exports none.
struct OwnModule {
    std::string path;
    const clap_plugin_entry* entry = nullptr;
};

OwnModule find_own_module();

} // namespace vst3_kit

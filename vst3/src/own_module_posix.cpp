#include "own_module.hpp"

#include <dlfcn.h>

namespace vst3_kit {

OwnModule find_own_module() {
    OwnModule module;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&find_own_module), &info) == 0 ||
        info.dli_fname == nullptr) {
        return module;
    }
    module.path = info.dli_fname;
    // Already loaded: this only finds the handle, and dlclose gives back the reference.
    if (void* handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD)) {
        module.entry = static_cast<const clap_plugin_entry*>(dlsym(handle, "clap_entry"));
        dlclose(handle);
    }
    return module;
}

} // namespace vst3_kit

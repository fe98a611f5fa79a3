#include "own_module.hpp"

#include <text/wide.hpp>
#include <vector>
#include <windows.h>

namespace vst3_kit {

namespace {

std::string utf8_path(HMODULE handle) {
    std::vector<wchar_t> wide(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(handle, wide.data(), static_cast<DWORD>(wide.size()));
        if (length == 0) return {};
        if (length < wide.size()) {
            wide.resize(length);
            break;
        }
        wide.resize(wide.size() * 2);
    }
    return text::from_wide(std::wstring_view(wide.data(), wide.size()));
}

} // namespace

OwnModule find_own_module() {
    OwnModule module;
    HMODULE handle = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&find_own_module), &handle)) {
        return module;
    }
    module.path = utf8_path(handle);
    module.entry = reinterpret_cast<const clap_plugin_entry*>(GetProcAddress(handle, "clap_entry"));
    return module;
}

} // namespace vst3_kit

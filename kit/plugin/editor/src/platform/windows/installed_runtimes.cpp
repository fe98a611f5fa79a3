#include "installed_runtimes.hpp"

#include <optional>
#include <string>
#include <windows.h>

namespace editor::webview2 {
namespace {

// EdgeUpdate's client ids of the runtime's channels.
const wchar_t* client_id(ReleaseChannel channel) {
    switch (channel) {
    case ReleaseChannel::stable:
        return L"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
    case ReleaseChannel::beta:
        return L"{2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}";
    case ReleaseChannel::dev:
        return L"{0D50BFEC-CD6A-4F9A-964C-C7416E3ACB10}";
    case ReleaseChannel::canary:
        return L"{65C35B14-6C1D-4122-AC46-7148CC9D6497}";
    }
    return L"";
}

// A string value of a key, or nothing when the key or the value is missing or not a string.
std::optional<std::wstring> read_string(HKEY root, REGSAM view, const std::wstring& key,
                                        const wchar_t* name) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE | view, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    std::optional<std::wstring> value;
    DWORD type = 0;
    DWORD bytes = 0;
    if (::RegQueryValueExW(opened, name, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
        type == REG_SZ) {
        std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
        bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        if (::RegQueryValueExW(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                               &bytes) == ERROR_SUCCESS) {
            text.resize(text.find(L'\0'));
            value = std::move(text);
        }
    }
    ::RegCloseKey(opened);
    return value;
}

} // namespace

std::vector<InstalledRuntime> installed_runtimes(ReleaseChannel channel) {
    const std::wstring key =
        std::wstring(L"Software\\Microsoft\\EdgeUpdate\\ClientState\\") + client_id(channel);
    struct Place {
        HKEY root;
        REGSAM view;
    };
    const Place places[] = {{HKEY_CURRENT_USER, 0},
                            {HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY},
                            {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY}};
    std::vector<InstalledRuntime> runtimes;
    for (const Place& place : places) {
        const auto folder = read_string(place.root, place.view, key, L"EBWebView");
        if (!folder) continue;
        std::filesystem::path path(*folder);
        if (!path.has_filename()) path = path.parent_path();
        if (const auto version = parse_runtime_version(path.filename().wstring()))
            runtimes.push_back({*version, path});
    }
    return runtimes;
}

} // namespace editor::webview2

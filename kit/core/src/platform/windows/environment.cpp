#include <core/platform/environment.hpp>
#include <text/wide.hpp>
#include <windows.h>

namespace core::platform {

std::optional<std::string> environment_variable(const char* name) {
    const std::wstring wide_name = text::to_wide(name);
    std::wstring value;
    DWORD size = 0;
    // The value may change between asking for its size and reading it: ask until it fits.
    for (;;) {
        value.resize(size);
        ::SetLastError(ERROR_SUCCESS);
        const DWORD needed = ::GetEnvironmentVariableW(wide_name.c_str(), value.data(), size);
        if (needed == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        if (needed < size) {
            value.resize(needed);
            return text::from_wide(value);
        }
        size = needed;
    }
}

} // namespace core::platform

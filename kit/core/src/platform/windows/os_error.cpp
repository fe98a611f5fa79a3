#include <core/platform/os_error.hpp>
#include <text/wide.hpp>
#include <windows.h>

namespace core::platform {

std::string os_error_text(int code) {
    wchar_t buffer[2048];
    DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                    nullptr, static_cast<DWORD>(code), 0, buffer,
                                    sizeof buffer / sizeof buffer[0], nullptr);
    // The system's messages end with a line break.
    while (length > 0 && (buffer[length - 1] == L'\n' || buffer[length - 1] == L'\r'))
        --length;
    const std::string message = length > 0 ? text::from_wide(std::wstring_view(buffer, length))
                                           : "Unknown error " + std::to_string(code);
    return message + " (os error " + std::to_string(code) + ")";
}

} // namespace core::platform

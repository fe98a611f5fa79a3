#include "platform/windows/command_line.hpp"

#include <core/platform/link_launcher.hpp>
#include <text/wide.hpp>
#include <windows.h>

namespace core::platform {

void start_link_program(const std::string& address) {
    // No application name: the system finds `explorer` through its ordinary program search.
    std::wstring command_line = L"explorer " + quote_argument(text::to_wide(address));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (::CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                         &startup, &process)) {
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
}

} // namespace core::platform

#include "test_environment.hpp"

#include <text/wide.hpp>
#include <windows.h>

namespace core::testing {

void set_environment_variable(const char* name, const std::optional<std::string>& value) {
    const std::wstring wide_value = value ? text::to_wide(*value) : std::wstring();
    ::SetEnvironmentVariableW(text::to_wide(name).c_str(), value ? wide_value.c_str() : nullptr);
}

} // namespace core::testing

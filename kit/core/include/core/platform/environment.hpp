#pragma once

#include <optional>
#include <string>

namespace core::platform {

// The value of an environment variable as UTF-8, or nothing when it is not set.
std::optional<std::string> environment_variable(const char* name);

} // namespace core::platform

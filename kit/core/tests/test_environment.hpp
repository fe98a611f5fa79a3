#pragma once

#include <optional>
#include <string>

namespace core::testing {

// Sets (or, given nothing, removes) an environment variable of this process; on Windows with
// the wide-character calls, so the value reaches what the code under test reads.
void set_environment_variable(const char* name, const std::optional<std::string>& value);

} // namespace core::testing

#include "test_environment.hpp"

#include <cstdlib>

namespace core::testing {

void set_environment_variable(const char* name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

} // namespace core::testing

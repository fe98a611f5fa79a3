#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace editor_tests {

// A path in the temporary folder named after `name` and this process, so that test programs
// running side by side don't meet: <temp>/zentrel-<name>-<pid>. Nothing is made there.
inline std::filesystem::path temporary_path(std::string_view name) {
    return std::filesystem::temp_directory_path() /
           ("zentrel-" + std::string(name) + "-" + std::to_string(::getpid()));
}

} // namespace editor_tests

#include "plugin_test_support.hpp"

#include "test_build.hpp"

#include <cstdlib>
#include <gtest/gtest.h>

namespace plugin_tests {

const std::string& clap_file() {
    static const std::string path = test_build::clap_plugin;
    return path;
}

std::string state_with_patch(std::string_view patch_json) {
    return "{\"patch\":" + std::string(patch_json) + ",\"version\":1}";
}

host_tool::Library load(const std::string& path) {
    auto library = host_tool::Library::open(path);
    if (!library) {
        ADD_FAILURE() << library.error();
        std::abort();
    }
    return std::move(library).value();
}

const clap_plugin_entry& entry_of(const host_tool::Library& library) {
    const auto* entry = static_cast<const clap_plugin_entry*>(library.symbol("clap_entry"));
    if (entry == nullptr) {
        ADD_FAILURE() << "no clap_entry";
        std::abort();
    }
    return *entry;
}

LoggingHost::LoggingHost()
    : host_([this](clap_log_severity severity, std::string_view message) {
          log_.push_back({severity, std::string(message)});
      }) {}

} // namespace plugin_tests

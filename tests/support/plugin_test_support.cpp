#include "plugin_test_support.hpp"

#include "test_build.hpp"

#include <cstdlib>
#include <gtest/gtest.h>

namespace plugin_tests {

const std::string& clap_file() {
    static const std::string path = test_build::clap_plugin;
    return path;
}

const std::string& vst3_file() {
    static const std::string path = test_build::vst3_plugin;
    return path;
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

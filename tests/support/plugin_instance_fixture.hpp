#pragma once

#include "plugin_test_support.hpp"

#include <gtest/gtest.h>
#include <host_tool/plugin_file.hpp>
#include <optional>
#include <string_view>

namespace plugin_tests {

// A fresh plug-in instance of the built .clap file, created (not initialised) for each test
// by a host that keeps the plug-in's log.
class PluginInstanceTest : public testing::Test {
protected:
    void SetUp() override;

    // init, then (with a patch) load that patch, activate at 48 kHz and start processing;
    // fails the test if any is refused.
    void start(std::optional<std::string_view> patch_json = std::nullopt);
    // Loads the state {"patch": <patch_json>, "version": 1} through clap.state; fails the
    // test if it is refused.
    void load_patch(std::string_view patch_json);

    template <class Extension>
    const Extension* extension(const char* id) const {
        return static_cast<const Extension*>(plugin->get_extension(plugin, id));
    }

    LoggingHost host;
    std::optional<host_tool::PluginFile> file;
    std::optional<host_tool::PluginHandle> handle;
    const clap_plugin* plugin = nullptr;
};

} // namespace plugin_tests

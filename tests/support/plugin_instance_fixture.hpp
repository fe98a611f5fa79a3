#pragma once

#include "plugin_test_support.hpp"

#include <gtest/gtest.h>
#include <host_tool/plugin_file.hpp>

namespace plugin_tests {

// A fresh plug-in instance of the built .clap file, created (not initialised) for each test
// by a host that keeps the plug-in's log.
class PluginInstanceTest : public testing::Test {
protected:
    void SetUp() override;

    // init, then activate at 48 kHz and start processing; fails the test if any is refused.
    void start();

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

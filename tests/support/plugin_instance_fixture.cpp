#include "plugin_instance_fixture.hpp"

namespace plugin_tests {

void PluginInstanceTest::SetUp() {
    auto opened = host_tool::PluginFile::open(clap_file());
    ASSERT_TRUE(opened.ok()) << opened.error();
    file.emplace(std::move(opened).value());
    auto created = host_tool::PluginHandle::create(*file, host.record());
    ASSERT_TRUE(created.ok()) << created.error();
    handle.emplace(std::move(created).value());
    plugin = &handle->plugin();
}

void PluginInstanceTest::start() {
    ASSERT_TRUE(plugin->init(plugin));
    ASSERT_TRUE(plugin->activate(plugin, 48000, 1, 1024));
    ASSERT_TRUE(plugin->start_processing(plugin));
}

} // namespace plugin_tests

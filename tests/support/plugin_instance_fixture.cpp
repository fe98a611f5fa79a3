#include "plugin_instance_fixture.hpp"

#include <clap/ext/state.h>
#include <host_tool/memory_streams.hpp>
#include <string>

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

void PluginInstanceTest::start(std::optional<std::string_view> patch_json) {
    ASSERT_TRUE(plugin->init(plugin));
    if (patch_json) load_patch(*patch_json);
    ASSERT_TRUE(plugin->activate(plugin, 48000, 1, 1024));
    ASSERT_TRUE(plugin->start_processing(plugin));
}

void PluginInstanceTest::load_patch(std::string_view patch_json) {
    const auto* state = extension<clap_plugin_state>(CLAP_EXT_STATE);
    ASSERT_NE(state, nullptr);
    const host_tool::MemoryInput input(state_with_patch(patch_json));
    ASSERT_TRUE(state->load(plugin, input.record()));
}

} // namespace plugin_tests

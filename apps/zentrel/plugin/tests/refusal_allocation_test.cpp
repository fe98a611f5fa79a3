// A host that calls process out of order does so on the audio thread: the binding refuses and
// reports the call there without allocating.
#include "plugin_instance.hpp"

#include <allocation_counter.hpp>
#include <array>
#include <clap/binding/plugin_binding.hpp>
#include <cstring>
#include <gtest/gtest.h>
#include <string_view>

namespace {

using zentrel::testing::allocation_count;

// The last line the plug-in logged, kept without allocating.
std::array<char, 256> last_line{};

const clap_host_log fixed_log{[](const clap_host*, clap_log_severity, const char* message) {
    std::strncpy(last_line.data(), message, last_line.size() - 1);
}};

TEST(ProcessRefusal, IsReportedWithoutAllocating) {
    clap_host host{};
    host.clap_version = CLAP_VERSION;
    host.get_extension = [](const clap_host*, const char* id) -> const void* {
        return std::string_view(id) == CLAP_EXT_LOG ? &fixed_log : nullptr;
    };
    const clap_plugin_descriptor descriptor{CLAP_VERSION, "id", "Plug", "", "",
                                            "",           "",   "1",    "", nullptr};
    const clap_plugin* plugin =
        clap::PluginBinding<zentrel::PluginInstance>::create(&host, &descriptor);
    ASSERT_TRUE(plugin->init(plugin));
    ASSERT_TRUE(plugin->activate(plugin, 48000, 1, 512));

    const clap_process block{};
    const long before = allocation_count();
    EXPECT_EQ(plugin->process(plugin, &block), CLAP_PROCESS_ERROR);
    EXPECT_EQ(plugin->process(plugin, nullptr), CLAP_PROCESS_ERROR);
    EXPECT_EQ(allocation_count() - before, 0);
    EXPECT_STREQ(last_line.data(), "clap_plugin.process called while not processing");

    plugin->deactivate(plugin);
    plugin->destroy(plugin);
}

} // namespace

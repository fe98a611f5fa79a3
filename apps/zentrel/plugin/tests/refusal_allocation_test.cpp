// A host that calls process out of order does so on the audio thread: the binding refuses and
// reports the call there without allocating.
#include "plugin_instance.hpp"

#include <allocation_counter.hpp>
#include <array>
#include <clap/binding/plugin_binding.hpp>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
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

// Without its binding there is no host to tell: the refusal goes to stderr, still from the audio
// thread.
TEST(ProcessRefusal, WithoutABindingIsReportedWithoutAllocating) {
    const clap_plugin* any_plugin =
        clap::PluginBinding<zentrel::PluginInstance>::create(nullptr, nullptr);
    ASSERT_NE(any_plugin, nullptr);
    clap_plugin unbound = *any_plugin;
    unbound.plugin_data = nullptr;
    const clap_process block{};

    ::testing::internal::CaptureStderr();
    const long before = allocation_count();
    EXPECT_EQ(unbound.process(nullptr, &block), CLAP_PROCESS_ERROR);
    EXPECT_EQ(unbound.process(&unbound, &block), CLAP_PROCESS_ERROR);
    const long allocations = allocation_count() - before;
    const std::string reports = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(allocations, 0);
    EXPECT_NE(reports.find("[host misbehaving] clap_plugin.process called with a null plugin\n"),
              std::string::npos);
    EXPECT_NE(reports.find("clap_plugin.process called with a null plugin_data\n"),
              std::string::npos);
    any_plugin->destroy(any_plugin);
}

} // namespace

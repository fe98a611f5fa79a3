#include "clap/binding/plugin_binding.hpp"
#include "clap/binding/port_calls.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// What the toy instance was asked to do, in order.
std::vector<std::string> journal;
bool throw_on_construction = false;

struct ToyInstance {
    ToyInstance() {
        if (throw_on_construction) throw std::runtime_error("no memory for the toy");
        journal.push_back("construct");
    }
    ~ToyInstance() { journal.push_back("free"); }
    bool activate(double rate, std::uint32_t, std::uint32_t) {
        journal.push_back("activate " + std::to_string(static_cast<int>(rate)));
        return rate > 0;
    }
    void deactivate() { journal.push_back("deactivate"); }
    bool start_processing() { return journal.push_back("start"), true; }
    void stop_processing() { journal.push_back("stop"); }
    void reset() { journal.push_back("reset"); }
    clap_process_status process(const clap_process&) {
        journal.push_back("process");
        return CLAP_PROCESS_CONTINUE;
    }
    void on_main_thread() { journal.push_back("main thread"); }
    const void* extension(const char* id) const {
        journal.push_back(std::string("extension ") + id);
        return nullptr;
    }
    std::uint32_t audio_port_count(bool) const { return 1; }
    bool audio_port_info(std::uint32_t, bool, clap_audio_port_info& info) const {
        info.id = 7;
        return true;
    }
};

using Binding = clap::PluginBinding<ToyInstance>;

struct LogLine {
    clap_log_severity severity;
    std::string message;
    bool operator==(const LogLine&) const = default;
};

std::vector<LogLine> host_log;

const clap_host_log toy_log{[](const clap_host*, clap_log_severity severity, const char* message) {
    host_log.push_back({severity, message});
}};

clap_host toy_host(bool offers_log) {
    clap_host host{};
    host.clap_version = CLAP_VERSION;
    host.name = "toy host";
    host.get_extension = offers_log ? [](const clap_host*, const char* id) -> const void* {
        return std::string_view(id) == CLAP_EXT_LOG ? &toy_log : nullptr;
    }
    : [](const clap_host*, const char*) -> const void* { return nullptr; };
    return host;
}

const clap_plugin_descriptor toy_descriptor{CLAP_VERSION, "toy", "Toy", "", "",
                                            "",           "",    "1",   "", nullptr};

class BindingTest : public testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        host_log.clear();
        throw_on_construction = false;
    }
    const clap_plugin* create(const clap_host& host) {
        return Binding::create(&host, &toy_descriptor);
    }
    clap_host host = toy_host(true);
};

TEST_F(BindingTest, CallsInLifecycleOrderReachTheInstance) {
    const clap_plugin* plugin = create(host);
    EXPECT_EQ(plugin->desc, &toy_descriptor);
    ASSERT_TRUE(plugin->init(plugin));
    ASSERT_TRUE(plugin->activate(plugin, 48000, 1, 512));
    EXPECT_TRUE(plugin->start_processing(plugin));
    const clap_process block{};
    EXPECT_EQ(plugin->process(plugin, &block), CLAP_PROCESS_CONTINUE);
    plugin->stop_processing(plugin);
    plugin->reset(plugin);
    plugin->deactivate(plugin);
    plugin->on_main_thread(plugin);
    EXPECT_EQ(plugin->get_extension(plugin, "clap.x"), nullptr);
    plugin->destroy(plugin);

    EXPECT_THAT(journal,
                ElementsAre("construct", "activate 48000", "start", "process", "stop", "reset",
                            "deactivate", "main thread", "extension clap.x", "free"));
    EXPECT_THAT(host_log, IsEmpty());
}

TEST_F(BindingTest, RefusedCallsNeverReachTheInstanceAndAreReported) {
    const clap_plugin* plugin = create(host);
    EXPECT_FALSE(plugin->activate(plugin, 48000, 1, 512));
    EXPECT_EQ(plugin->process(plugin, nullptr), CLAP_PROCESS_ERROR);
    ASSERT_TRUE(plugin->init(plugin));
    EXPECT_FALSE(plugin->init(plugin));
    plugin->deactivate(plugin);
    ASSERT_TRUE(plugin->activate(plugin, 48000, 1, 512));
    EXPECT_FALSE(plugin->activate(plugin, 44100, 1, 512));
    EXPECT_EQ(plugin->process(plugin, nullptr), CLAP_PROCESS_ERROR);
    EXPECT_EQ(plugin->get_extension(plugin, nullptr), nullptr);
    clap::audio_ports_calls<ToyInstance>.get(plugin, 0, false, nullptr);
    plugin->destroy(plugin);

    EXPECT_THAT(journal, ElementsAre("construct", "activate 48000", "deactivate", "free"));
    const auto misbehaving = [](const char* message) {
        return LogLine{CLAP_LOG_HOST_MISBEHAVING, message};
    };
    EXPECT_THAT(host_log,
                ElementsAre(misbehaving("clap_plugin.activate called before init"),
                            misbehaving("clap_plugin.process called before init"),
                            misbehaving("clap_plugin.init called twice"),
                            misbehaving("clap_plugin.deactivate called while not active"),
                            misbehaving("clap_plugin.activate called while already active"),
                            misbehaving("clap_plugin.process called with a null process"),
                            misbehaving("clap_plugin.get_extension called with a null id"),
                            misbehaving("clap_plugin_audio_ports.get called with a null info")));
}

TEST_F(BindingTest, AFailedActivationLeavesTheInstanceInactive) {
    const clap_plugin* plugin = create(host);
    ASSERT_TRUE(plugin->init(plugin));
    EXPECT_FALSE(plugin->activate(plugin, 0, 1, 512));
    EXPECT_FALSE(plugin->start_processing(plugin));
    plugin->destroy(plugin);
    EXPECT_THAT(journal, ElementsAre("construct", "activate 0", "free"));
}

TEST_F(BindingTest, AnInitThatThrowsFailsAndIsReportedAsTheInstancesError) {
    throw_on_construction = true;
    const clap_plugin* plugin = create(host);
    EXPECT_FALSE(plugin->init(plugin));
    EXPECT_FALSE(plugin->activate(plugin, 48000, 1, 512));
    plugin->destroy(plugin);
    EXPECT_THAT(host_log, ElementsAre(LogLine{CLAP_LOG_ERROR,
                                              "clap_plugin.init failed: no memory for the toy"},
                                      LogLine{CLAP_LOG_HOST_MISBEHAVING,
                                              "clap_plugin.activate called after init failed"}));
}

TEST_F(BindingTest, DestroyWhileActiveDeactivatesFirst) {
    const clap_plugin* plugin = create(host);
    ASSERT_TRUE(plugin->init(plugin));
    ASSERT_TRUE(plugin->activate(plugin, 44100, 1, 512));
    plugin->destroy(plugin);
    EXPECT_THAT(journal, ElementsAre("construct", "activate 44100", "deactivate", "free"));
    EXPECT_THAT(host_log, IsEmpty());
}

TEST_F(BindingTest, PortCallsForwardOnceInitHasCompleted) {
    const clap_plugin* plugin = create(host);
    const auto& ports = clap::audio_ports_calls<ToyInstance>;
    EXPECT_EQ(ports.count(plugin, false), 0u);
    ASSERT_TRUE(plugin->init(plugin));
    EXPECT_EQ(ports.count(plugin, false), 1u);
    clap_audio_port_info info{};
    EXPECT_TRUE(ports.get(plugin, 0, false, &info));
    EXPECT_EQ(info.id, 7u);
    plugin->destroy(plugin);
    EXPECT_THAT(host_log, ElementsAre(LogLine{CLAP_LOG_HOST_MISBEHAVING,
                                              "clap_plugin_audio_ports.count called before init"}));
}

TEST_F(BindingTest, WithoutAHostLogReportsGoToStandardError) {
    const clap_host silent = toy_host(false);
    const clap_plugin* plugin = create(silent);
    ASSERT_TRUE(plugin->init(plugin));
    testing::internal::CaptureStderr();
    plugin->deactivate(plugin);
    const std::string written = testing::internal::GetCapturedStderr();
    plugin->destroy(plugin);
    EXPECT_EQ(written, "Toy: [host misbehaving] clap_plugin.deactivate called while not active\n");
}

TEST_F(BindingTest, ANullPluginIsReportedOnStandardError) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(clap::audio_ports_calls<ToyInstance>.count(nullptr, true), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "clap binding: [host misbehaving] clap_plugin_audio_ports.count called with a null "
              "plugin\n");
}

} // namespace

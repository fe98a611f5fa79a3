#include "plugin_test_support.hpp"
#include "test_build.hpp"

#include <clapwrapper/auv2.h>
#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using plugin_tests::clap_file;
using plugin_tests::entry_of;
using plugin_tests::load;
using testing::ElementsAre;

const clap_plugin_factory* plugin_factory(const clap_plugin_entry& entry) {
    return static_cast<const clap_plugin_factory*>(entry.get_factory(CLAP_PLUGIN_FACTORY_ID));
}

const clap_plugin_factory_as_auv2* auv2_factory(const clap_plugin_entry& entry) {
    return static_cast<const clap_plugin_factory_as_auv2*>(
        entry.get_factory(CLAP_PLUGIN_FACTORY_INFO_AUV2));
}

// Each test leaves the entry as it found it: uninitialised.
class EntryTest : public testing::Test {
protected:
    host_tool::Library library = load(clap_file());
    const clap_plugin_entry& entry = entry_of(library);
};

TEST_F(EntryTest, DeclaresClapVersion119) {
    EXPECT_EQ(entry.clap_version.major, 1u);
    EXPECT_EQ(entry.clap_version.minor, 1u);
    EXPECT_EQ(entry.clap_version.revision, 9u);
}

TEST_F(EntryTest, CountsInitsAndTheLastDeinitRemovesTheFactories) {
    EXPECT_EQ(plugin_factory(entry), nullptr) << "before any init";
    entry.deinit(); // without an init: nothing happens
    EXPECT_EQ(plugin_factory(entry), nullptr);

    ASSERT_TRUE(entry.init(clap_file().c_str()));
    ASSERT_TRUE(entry.init(nullptr)); // the path is not used
    entry.deinit();
    EXPECT_NE(plugin_factory(entry), nullptr) << "one init still open";
    EXPECT_NE(auv2_factory(entry), nullptr);
    entry.deinit();
    EXPECT_EQ(plugin_factory(entry), nullptr) << "after the last deinit";
    EXPECT_EQ(auv2_factory(entry), nullptr);

    ASSERT_TRUE(entry.init(clap_file().c_str()));
    EXPECT_NE(plugin_factory(entry), nullptr) << "built again";
    entry.deinit();
}

TEST_F(EntryTest, OffersOnlyThePluginAndAuv2InfoFactories) {
    ASSERT_TRUE(entry.init(clap_file().c_str()));
    const std::vector<std::pair<const char*, bool>> ids = {
        {"clap.plugin-factory", true},
        {"clap.plugin-factory-info-as-auv2.draft0", true},
        {"clap.plugin-factory-info-as-vst3/0", false},
        {"clap.plugin-factory-info-as-vst3/1", false},
        {"clap.plugin-factory-info-as-aax/1", false},
        {"org.ara-audio.ara.factory/2", false},
        {"clap.plugin-factory ", false},
        {"clap.plugin-factor", false},
        {"CLAP.PLUGIN-FACTORY", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& [id, offered] : ids) {
        EXPECT_EQ(entry.get_factory(id) != nullptr, offered) << (id ? id : "null");
    }
    entry.deinit();
}

TEST_F(EntryTest, DescribesTheOnePlugin) {
    ASSERT_TRUE(entry.init(clap_file().c_str()));
    const clap_plugin_factory* factory = plugin_factory(entry);
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->get_plugin_count(factory), 1u);
    EXPECT_EQ(factory->get_plugin_descriptor(factory, 1), nullptr);
    const clap_plugin_descriptor* descriptor = factory->get_plugin_descriptor(factory, 0);
    ASSERT_NE(descriptor, nullptr);

    EXPECT_EQ(descriptor->clap_version.major, 1u);
    EXPECT_EQ(descriptor->clap_version.minor, 1u);
    EXPECT_EQ(descriptor->clap_version.revision, 9u);
    EXPECT_STREQ(descriptor->id, "app.korvane.zentrel.plugin");
    EXPECT_STREQ(descriptor->name, "Korvane Zentrel");
    EXPECT_STREQ(descriptor->vendor, "Velloran");
    EXPECT_STREQ(descriptor->url, test_build::product_url);
    EXPECT_STREQ(descriptor->manual_url, "");
    EXPECT_STREQ(descriptor->support_url, "");
    EXPECT_STREQ(descriptor->version, "1.1.1");
    EXPECT_STREQ(descriptor->description,
                 "A modulation source: LFOs, drawn shapes and chaos, sent as MIDI CCs");
    std::vector<std::string> features;
    for (const char* const* feature = descriptor->features; *feature != nullptr; ++feature) {
        features.emplace_back(*feature);
    }
    EXPECT_THAT(features, ElementsAre("note-effect", "utility"));
    entry.deinit();
}

TEST_F(EntryTest, GivesAuv2TypeSubtypeAndMaker) {
    ASSERT_TRUE(entry.init(clap_file().c_str()));
    const clap_plugin_factory_as_auv2* factory = auv2_factory(entry);
    ASSERT_NE(factory, nullptr);
    EXPECT_STREQ(factory->manufacturer_code, "Vlrn");
    EXPECT_STREQ(factory->manufacturer_name, "Velloran");

    clap_plugin_info_as_auv2 info;
    EXPECT_TRUE(factory->get_auv2_info(factory, 0, &info));
    EXPECT_EQ(std::memcmp(info.au_type, "aumi", 5), 0);
    EXPECT_EQ(std::memcmp(info.au_subt, "KvZt", 5), 0);

    clap_plugin_info_as_auv2 untouched;
    std::memset(&untouched, 'x', sizeof untouched);
    EXPECT_FALSE(factory->get_auv2_info(factory, 1, &untouched));
    EXPECT_EQ(std::string(untouched.au_type, 5), "xxxxx");
    entry.deinit();
}

TEST_F(EntryTest, CreatesThePluginOnlyForItsExactId) {
    ASSERT_TRUE(entry.init(clap_file().c_str()));
    const clap_plugin_factory* factory = plugin_factory(entry);
    plugin_tests::LoggingHost host;
    for (const char* wrong :
         {"APP.KORVANE.ZENTREL.PLUGIN", "app.korvane.zentrel.plugin ", "app.korvane.zentrel", ""}) {
        EXPECT_EQ(factory->create_plugin(factory, host.record(), wrong), nullptr) << wrong;
    }
    const clap_plugin* plugin =
        factory->create_plugin(factory, host.record(), "app.korvane.zentrel.plugin");
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->desc, factory->get_plugin_descriptor(factory, 0));
    plugin->destroy(plugin);
    EXPECT_TRUE(host.log().empty());
    entry.deinit();
}

TEST_F(EntryTest, NullFactoryArgumentsAreReportedOnStandardError) {
    ASSERT_TRUE(entry.init(clap_file().c_str()));
    const clap_plugin_factory* factory = plugin_factory(entry);
    testing::internal::CaptureStderr();
    EXPECT_EQ(factory->get_plugin_count(nullptr), 0u);
    EXPECT_EQ(factory->create_plugin(factory, nullptr, "app.korvane.zentrel.plugin"), nullptr);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written,
              "Korvane Zentrel: [host misbehaving] clap_plugin_factory.get_plugin_count called "
              "with a null factory\n"
              "Korvane Zentrel: [host misbehaving] clap_plugin_factory.create_plugin called with "
              "a null host\n");
    entry.deinit();
}

} // namespace

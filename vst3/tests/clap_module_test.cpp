#include "clap_module.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using vst3_kit::ClapModule;

// A CLAP entry whose answers a test sets and whose calls it records.
std::vector<std::string> calls;
bool init_succeeds = true;
bool offers_plugin_factory = true;
bool offers_vst3_info = false;

const char* const no_features[] = {nullptr};
const clap_plugin_descriptor descriptors[] = {
    {{1, 1, 9}, "one", "One", "", "", "", "", "1", "", no_features},
    {{0, 9, 0}, "draft", "Draft", "", "", "", "", "1", "", no_features},
    {{2, 0, 0}, "two", "Two", "", "", "", "", "1", "", no_features},
};

const clap_plugin_factory fake_factory{
    [](const clap_plugin_factory*) -> std::uint32_t { return 4; },
    [](const clap_plugin_factory*, std::uint32_t index) -> const clap_plugin_descriptor* {
        return index < 3 ? &descriptors[index] : nullptr;
    },
    [](const clap_plugin_factory*, const clap_host*, const char*) -> const clap_plugin* {
        return nullptr;
    }};

const int vst3_info_stand_in = 0;

clap_plugin_entry fake_entry{{1, 1, 9},
                             [](const char* path) {
                                 calls.push_back(std::string("init ") + path);
                                 return init_succeeds;
                             },
                             [] { calls.push_back("deinit"); },
                             [](const char* id) -> const void* {
                                 calls.push_back(id);
                                 const std::string_view asked(id);
                                 if (asked == CLAP_PLUGIN_FACTORY_ID && offers_plugin_factory)
                                     return &fake_factory;
                                 if (asked == "clap.plugin-factory-info-as-vst3/1" &&
                                     offers_vst3_info) {
                                     return &vst3_info_stand_in;
                                 }
                                 return nullptr;
                             }};

class ClapModuleTest : public testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        init_succeeds = true;
        offers_plugin_factory = true;
        offers_vst3_info = false;
        fake_entry.clap_version.major = 1;
    }
};

TEST_F(ClapModuleTest, InitialisesWithTheModulePathAndAsksForTheFactoriesInOrder) {
    {
        auto module = ClapModule::start(&fake_entry, "/plug-ins/Zentrel.vst3");
        ASSERT_TRUE(module.ok()) << module.error();
        EXPECT_THAT(calls, ElementsAre("init /plug-ins/Zentrel.vst3", "clap.plugin-factory",
                                       "clap.plugin-factory-info-as-vst3/1",
                                       "clap.plugin-factory-info-as-vst3/0",
                                       "clap.plugin-factory-info-as-auv2.draft0",
                                       "clap.plugin-factory-info-as-aax/1",
                                       "org.ara-audio.ara.factory/2"));
        calls.clear();
    }
    EXPECT_THAT(calls, ElementsAre("deinit"));
}

TEST_F(ClapModuleTest, AsksForTheDraftVst3InfoOnlyWhenTheFirstIdGivesNothing) {
    offers_vst3_info = true;
    auto module = ClapModule::start(&fake_entry, "m");
    ASSERT_TRUE(module.ok());
    EXPECT_THAT(calls,
                ElementsAre("init m", "clap.plugin-factory", "clap.plugin-factory-info-as-vst3/1",
                            "clap.plugin-factory-info-as-auv2.draft0",
                            "clap.plugin-factory-info-as-aax/1", "org.ara-audio.ara.factory/2"));
}

TEST_F(ClapModuleTest, KeepsTheDescriptorsWithANonZeroMajorVersion) {
    auto module = ClapModule::start(&fake_entry, "m");
    ASSERT_TRUE(module.ok());
    EXPECT_THAT(module->descriptors(), ElementsAre(&descriptors[0], &descriptors[2]));
}

TEST_F(ClapModuleTest, RefusesAnEntryItCannotUse) {
    EXPECT_EQ(ClapModule::start(nullptr, "m").error(), "The module has no clap_entry");

    fake_entry.clap_version.major = 0;
    EXPECT_EQ(ClapModule::start(&fake_entry, "m").error(),
              "The module's clap_entry has major version 0");
    EXPECT_THAT(calls, IsEmpty()) << "not even initialised";

    fake_entry.clap_version.major = 1;
    init_succeeds = false;
    EXPECT_EQ(ClapModule::start(&fake_entry, "m").error(),
              "The module's clap_entry didn't initialise");
    EXPECT_THAT(calls, ElementsAre("init m"));
}

TEST_F(ClapModuleTest, AnEntryWithoutAPluginFactoryIsDeinitialisedAgain) {
    offers_plugin_factory = false;
    EXPECT_EQ(ClapModule::start(&fake_entry, "m").error(),
              "The module's clap_entry offers no plug-in factory");
    EXPECT_EQ(calls.back(), "deinit");
}

} // namespace

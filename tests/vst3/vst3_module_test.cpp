#include "plugin_test_support.hpp"
#include "test_build.hpp"

#include <cstring>
#include <gtest/gtest.h>
#include <vst3/abi.hpp>

namespace {

using plugin_tests::entry_of;
using plugin_tests::load;
using plugin_tests::vst3_file;

template <class Function>
Function exported(const host_tool::Library& library, const char* name) {
    auto* function = reinterpret_cast<Function>(library.symbol(name));
    EXPECT_NE(function, nullptr) << name;
    return function;
}

class Vst3ModuleTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(init_dll()); }
    void TearDown() override { EXPECT_TRUE(exit_dll()); }

    host_tool::Library library = load(vst3_file());
    vst3::GetPluginFactoryFunction get_plugin_factory =
        exported<vst3::GetPluginFactoryFunction>(library, "GetPluginFactory");
    vst3::ModuleFunction init_dll = exported<vst3::ModuleFunction>(library, "InitDll");
    vst3::ModuleFunction exit_dll = exported<vst3::ModuleFunction>(library, "ExitDll");
};

TEST_F(Vst3ModuleTest, DescribesThePluginFromItsClapDescriptor) {
    vst3::IPluginFactory* factory = get_plugin_factory();
    ASSERT_NE(factory, nullptr);

    vst3::PFactoryInfo info;
    ASSERT_EQ(factory->getFactoryInfo(&info), vst3::kResultOk);
    EXPECT_STREQ(info.vendor, "Velloran");
    EXPECT_STREQ(info.url, test_build::product_url);
    EXPECT_STREQ(info.email, "");

    ASSERT_EQ(factory->countClasses(), 1);
    vst3::PClassInfo plugin;
    ASSERT_EQ(factory->getClassInfo(0, &plugin), vst3::kResultOk);
    EXPECT_STREQ(plugin.name, "Korvane Zentrel");
    EXPECT_STREQ(plugin.category, "Audio Module Class");
    EXPECT_EQ(plugin.cardinality, vst3::PClassInfo::kManyInstances);
    EXPECT_EQ(factory->getClassInfo(1, &plugin), vst3::kInvalidArgument);

    void* object = nullptr;
    EXPECT_EQ(factory->queryInterface(vst3::plugin_factory_iid.data(), &object), vst3::kResultOk);
    EXPECT_EQ(object, factory);
    factory->release();
    EXPECT_EQ(factory->createInstance(plugin.cid, vst3::plugin_factory_iid.data(), &object),
              vst3::kNotImplemented);
    factory->release();
}

TEST_F(Vst3ModuleTest, StartsTheClapEntryAtTheFirstFactoryCallAndStopsItOnExit) {
    const clap_plugin_entry& entry = entry_of(library);
    EXPECT_EQ(entry.get_factory(CLAP_PLUGIN_FACTORY_ID), nullptr) << "not started yet";

    vst3::IPluginFactory* factory = get_plugin_factory();
    ASSERT_NE(factory, nullptr);
    EXPECT_NE(entry.get_factory(CLAP_PLUGIN_FACTORY_ID), nullptr) << "the kit initialised it";
    EXPECT_EQ(get_plugin_factory(), factory) << "one factory for the module";
    vst3::PClassInfo first;
    ASSERT_EQ(factory->getClassInfo(0, &first), vst3::kResultOk);
    factory->release();
    factory->release();

    ASSERT_TRUE(exit_dll());
    EXPECT_EQ(entry.get_factory(CLAP_PLUGIN_FACTORY_ID), nullptr) << "deinitialised on exit";

    // A new start describes the plug-in with the same class id.
    factory = get_plugin_factory();
    ASSERT_NE(factory, nullptr);
    vst3::PClassInfo again;
    ASSERT_EQ(factory->getClassInfo(0, &again), vst3::kResultOk);
    EXPECT_EQ(std::memcmp(first.cid, again.cid, sizeof first.cid), 0);
    factory->release();
}

} // namespace

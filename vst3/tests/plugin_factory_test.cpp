#include "class_id.hpp"
#include "plugin_factory.hpp"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

using vst3_kit::PluginFactory;

const char* const no_features[] = {nullptr};
const std::string long_name(100, 'n');
const clap_plugin_descriptor first{{1, 1, 9}, "app.one", "One",   "Maker", "https://one.example/",
                                   "",        "",        "1.0.0", "",      no_features};
const clap_plugin_descriptor second{{1, 1, 9}, "app.two", long_name.c_str(), "Other", "", "", "",
                                    "2",       "",        no_features};

TEST(Vst3PluginFactory, DescribesTheMakerFromTheFirstDescriptor) {
    PluginFactory factory({&first, &second});
    vst3::PFactoryInfo info;
    ASSERT_EQ(factory.getFactoryInfo(&info), vst3::kResultOk);
    EXPECT_STREQ(info.vendor, "Maker");
    EXPECT_STREQ(info.url, "https://one.example/");
    EXPECT_STREQ(info.email, "");
    EXPECT_EQ(info.flags, 0);
    EXPECT_EQ(factory.getFactoryInfo(nullptr), vst3::kInvalidArgument);
}

TEST(Vst3PluginFactory, DescribesOneAudioModuleClassPerPlugin) {
    PluginFactory factory({&first, &second});
    ASSERT_EQ(factory.countClasses(), 2);
    vst3::PClassInfo info;
    ASSERT_EQ(factory.getClassInfo(0, &info), vst3::kResultOk);
    EXPECT_STREQ(info.name, "One");
    EXPECT_STREQ(info.category, "Audio Module Class");
    EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
    const vst3::InterfaceId cid = vst3_kit::class_id("app.one");
    EXPECT_EQ(std::memcmp(info.cid, cid.data(), 16), 0);

    ASSERT_EQ(factory.getClassInfo(1, &info), vst3::kResultOk);
    EXPECT_EQ(std::string(info.name), std::string(63, 'n')) << "cut to the field";

    EXPECT_EQ(factory.getClassInfo(2, &info), vst3::kInvalidArgument);
    EXPECT_EQ(factory.getClassInfo(-1, &info), vst3::kInvalidArgument);
    EXPECT_EQ(factory.getClassInfo(0, nullptr), vst3::kInvalidArgument);
}

TEST(Vst3PluginFactory, AnswersForItsTwoInterfacesOnly) {
    PluginFactory factory({&first});
    void* object = nullptr;
    EXPECT_EQ(factory.queryInterface(vst3::plugin_factory_iid.data(), &object), vst3::kResultOk);
    EXPECT_EQ(object, static_cast<vst3::IPluginFactory*>(&factory));
    EXPECT_EQ(factory.queryInterface(vst3::funknown_iid.data(), &object), vst3::kResultOk);
    const vst3::InterfaceId other = vst3::interface_id(1, 2, 3, 4);
    EXPECT_EQ(factory.queryInterface(other.data(), &object), vst3::kNoInterface);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(factory.release(), 1u);
    EXPECT_EQ(factory.release(), 0u);
    EXPECT_EQ(factory.release(), 0u) << "never below zero";
}

TEST(Vst3PluginFactory, CreatesNoComponents) {
    PluginFactory factory({&first});
    void* object = &factory;
    EXPECT_EQ(factory.createInstance("x", vst3::plugin_factory_iid.data(), &object),
              vst3::kNotImplemented);
    EXPECT_EQ(object, nullptr);
}

TEST(Vst3InterfaceIds, FollowTheComLayoutOnWindowsOnly) {
    // The base interface, {00000000-0000-0000-C000-000000000046}, reads the same either way.
    const unsigned char base[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    EXPECT_EQ(std::memcmp(vst3::funknown_iid.data(), base, 16), 0);

    const vst3::InterfaceId id = vst3::interface_id(0x01020304, 0x05060708, 0x090A0B0C, 0x0D);
#ifdef _WIN32
    const unsigned char bytes[16] = {4, 3, 2, 1, 6, 5, 8, 7, 9, 10, 11, 12, 0, 0, 0, 13};
#else
    const unsigned char bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 13};
#endif
    EXPECT_EQ(std::memcmp(id.data(), bytes, 16), 0);
}

} // namespace

#include "plugin_instance_fixture.hpp"

#include <clap/ext/gui.h>
#include <clap/ext/posix-fd-support.h>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <test_build.hpp>
#include <vector>

namespace {

using plugin_tests::PluginInstanceTest;

class GuiTest : public PluginInstanceTest {
protected:
    const clap_plugin_gui& gui() {
        const auto* table = extension<clap_plugin_gui>(CLAP_EXT_GUI);
        if (table == nullptr) throw std::logic_error("no clap.gui");
        return *table;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& line : host.log()) {
            EXPECT_EQ(line.severity, CLAP_LOG_HOST_MISBEHAVING) << line.message;
            texts.push_back(line.message);
        }
        return texts;
    }
};

TEST_F(GuiTest, AnswersSizesAndScaleWithoutAWebView) {
    ASSERT_TRUE(plugin->init(plugin));
    const clap_plugin_gui& calls = gui();
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    EXPECT_FALSE(calls.get_size(plugin, &width, &height));
    EXPECT_EQ(width, 0u);
    EXPECT_EQ(height, 0u);

    ASSERT_TRUE(calls.create(plugin, CLAP_WINDOW_API_WIN32, false));
    ASSERT_TRUE(calls.get_size(plugin, &width, &height));
    EXPECT_EQ(width, 1180u);
    EXPECT_EQ(height, 760u);
    EXPECT_TRUE(calls.set_scale(plugin, 1.5));
    ASSERT_TRUE(calls.get_size(plugin, &width, &height));
    EXPECT_EQ(width, 1770u);
    EXPECT_EQ(height, 1140u);
    width = 800;
    height = 600;
    EXPECT_TRUE(calls.adjust_size(plugin, &width, &height));
    EXPECT_EQ(width, 1350u);
    EXPECT_EQ(height, 840u);
    EXPECT_TRUE(calls.set_size(plugin, 1400, 900));
    EXPECT_TRUE(calls.can_resize(plugin));
    clap_gui_resize_hints hints{true, true, true, 0, 0};
    EXPECT_FALSE(calls.get_resize_hints(plugin, &hints));
    EXPECT_EQ(hints.aspect_ratio_width, 1u);
    EXPECT_TRUE(calls.show(plugin));
    EXPECT_TRUE(calls.hide(plugin));

    calls.destroy(plugin);
    EXPECT_FALSE(calls.get_size(plugin, &width, &height));
    EXPECT_FALSE(calls.set_size(plugin, 1400, 900));
    EXPECT_TRUE(host.log().empty());
}

TEST_F(GuiTest, TakesOnlyAnEmbeddedWindowsWindow) {
    ASSERT_TRUE(plugin->init(plugin));
    const clap_plugin_gui& calls = gui();
    EXPECT_TRUE(calls.is_api_supported(plugin, "win32", false));
    EXPECT_FALSE(calls.is_api_supported(plugin, "win32", true));
    for (const char* api : {"cocoa", "x11", "wayland", "WIN32", ""}) {
        EXPECT_FALSE(calls.is_api_supported(plugin, api, false)) << api;
    }
    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE(calls.get_preferred_api(plugin, &api, &floating));
    EXPECT_STREQ(api, "win32");
    EXPECT_FALSE(floating);

    // A window of another system is refused without a report: the editor's errors only fail
    // the call.
    ASSERT_TRUE(calls.create(plugin, CLAP_WINDOW_API_X11, false));
    const clap_window x11{CLAP_WINDOW_API_X11, {.x11 = 42}};
    EXPECT_FALSE(calls.set_parent(plugin, &x11));
    EXPECT_TRUE(calls.set_transient(plugin, &x11));
    calls.suggest_title(plugin, "Zentrel – Spur 1");
    calls.destroy(plugin);
    EXPECT_TRUE(host.log().empty());
}

TEST_F(GuiTest, WatchesDescriptorsOnlyWhereTheWebViewNeedsIt) {
    ASSERT_TRUE(plugin->init(plugin));
    const void* support = plugin->get_extension(plugin, CLAP_EXT_POSIX_FD_SUPPORT);
    EXPECT_EQ(support == nullptr, test_build::windows);
}

TEST_F(GuiTest, RefusesEveryCallBeforeInit) {
    // The table is the same for every instance: take it from an initialised one.
    auto other = host_tool::PluginHandle::create(*file, host.record());
    ASSERT_TRUE(other.ok()) << other.error();
    const clap_plugin* ready = &other.value().plugin();
    ASSERT_TRUE(ready->init(ready));
    const auto& calls =
        *static_cast<const clap_plugin_gui*>(ready->get_extension(ready, CLAP_EXT_GUI));

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const char* api = nullptr;
    bool floating = false;
    clap_gui_resize_hints hints{};
    int parent = 0;
    const clap_window window{CLAP_WINDOW_API_WIN32, {.win32 = &parent}};
    EXPECT_FALSE(calls.is_api_supported(plugin, "win32", false));
    EXPECT_FALSE(calls.get_preferred_api(plugin, &api, &floating));
    EXPECT_FALSE(calls.create(plugin, "win32", false));
    calls.destroy(plugin);
    EXPECT_FALSE(calls.set_scale(plugin, 1.0));
    EXPECT_FALSE(calls.get_size(plugin, &width, &height));
    EXPECT_FALSE(calls.can_resize(plugin));
    EXPECT_FALSE(calls.get_resize_hints(plugin, &hints));
    EXPECT_FALSE(calls.adjust_size(plugin, &width, &height));
    EXPECT_FALSE(calls.set_size(plugin, 1000, 700));
    EXPECT_FALSE(calls.set_parent(plugin, &window));
    EXPECT_FALSE(calls.set_transient(plugin, &window));
    calls.suggest_title(plugin, "title");
    EXPECT_FALSE(calls.show(plugin));
    EXPECT_FALSE(calls.hide(plugin));

    std::vector<std::string> expected;
    for (const char* name :
         {"is_api_supported", "get_preferred_api", "create", "destroy", "set_scale", "get_size",
          "can_resize", "get_resize_hints", "adjust_size", "set_size", "set_parent",
          "set_transient", "suggest_title", "show", "hide"}) {
        expected.push_back(std::string("clap_plugin_gui.") + name + " called before init");
    }
    EXPECT_EQ(messages(), expected);
}

TEST_F(GuiTest, RefusesNullPointersAndTitlesThatAreNotUtf8) {
    ASSERT_TRUE(plugin->init(plugin));
    const clap_plugin_gui& calls = gui();
    ASSERT_TRUE(calls.create(plugin, CLAP_WINDOW_API_WIN32, false));
    std::uint32_t size = 800;
    const char* api = nullptr;
    bool floating = false;
    EXPECT_FALSE(calls.is_api_supported(plugin, nullptr, false));
    EXPECT_FALSE(calls.get_preferred_api(plugin, nullptr, &floating));
    EXPECT_FALSE(calls.get_preferred_api(plugin, &api, nullptr));
    EXPECT_FALSE(calls.get_size(plugin, nullptr, &size));
    EXPECT_FALSE(calls.get_size(plugin, &size, nullptr));
    EXPECT_FALSE(calls.get_resize_hints(plugin, nullptr));
    EXPECT_FALSE(calls.adjust_size(plugin, nullptr, &size));
    EXPECT_FALSE(calls.adjust_size(plugin, &size, nullptr));
    EXPECT_FALSE(calls.set_parent(plugin, nullptr));
    EXPECT_FALSE(calls.set_transient(plugin, nullptr));
    calls.suggest_title(plugin, nullptr);
    calls.suggest_title(plugin, "Spur \xff");
    EXPECT_EQ(size, 800u);
    EXPECT_EQ(api, nullptr);

    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "clap_plugin_gui.is_api_supported called with a null api",
                              "clap_plugin_gui.get_preferred_api called with a null api",
                              "clap_plugin_gui.get_preferred_api called with a null is_floating",
                              "clap_plugin_gui.get_size called with a null width",
                              "clap_plugin_gui.get_size called with a null height",
                              "clap_plugin_gui.get_resize_hints called with a null hints",
                              "clap_plugin_gui.adjust_size called with a null width",
                              "clap_plugin_gui.adjust_size called with a null height",
                              "clap_plugin_gui.set_parent called with a null window",
                              "clap_plugin_gui.set_transient called with a null window",
                              "clap_plugin_gui.suggest_title called with a null title",
                              "clap_plugin_gui.suggest_title called with a title that is not UTF-8",
                          }));
}

} // namespace

// The editor's window on Windows: the web view lives in a child window of the host's window, as
// long as the editor does. The stand-in WebView2 runtime takes the real one's place.
#include "plugin_instance_fixture.hpp"

#include <clap/ext/gui.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <test_build.hpp>
#include <text/wide.hpp>
#include <windows.h>

namespace {

class WindowsGuiTest : public plugin_tests::PluginInstanceTest {
protected:
    void SetUp() override {
        PluginInstanceTest::SetUp();
        host_window_ = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                       0, 1200, 800, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(host_window_, nullptr);
        ASSERT_TRUE(plugin->init(plugin));
        gui_ = extension<clap_plugin_gui>(CLAP_EXT_GUI);
        ASSERT_NE(gui_, nullptr);
    }
    void TearDown() override {
        DestroyWindow(host_window_);
        SetEnvironmentVariableW(L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", nullptr);
    }

    static void use_runtime(const std::filesystem::path& folder) {
        SetEnvironmentVariableW(L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", folder.wstring().c_str());
    }
    bool open() {
        const clap_window window{CLAP_WINDOW_API_WIN32, {.win32 = host_window_}};
        return gui_->set_parent(plugin, &window);
    }
    // What the editor put into the host's window.
    HWND editor_window() const { return GetWindow(host_window_, GW_CHILD); }

    HWND host_window_ = nullptr;
    const clap_plugin_gui* gui_ = nullptr;
};

TEST_F(WindowsGuiTest, WithoutARuntimeTheEditorFailsQuietlyAndALaterOpenSucceeds) {
    const auto empty = std::filesystem::temp_directory_path() / "zentrel-no-webview2-runtime";
    std::filesystem::create_directories(empty);
    use_runtime(empty);
    ASSERT_TRUE(gui_->create(plugin, CLAP_WINDOW_API_WIN32, false));
    EXPECT_FALSE(open());
    EXPECT_EQ(editor_window(), nullptr);
    EXPECT_TRUE(host.log().empty());

    use_runtime(text::to_wide(test_build::standin_runtime));
    EXPECT_TRUE(open());
    EXPECT_NE(editor_window(), nullptr);
    EXPECT_TRUE(gui_->show(plugin));
    EXPECT_TRUE(gui_->set_size(plugin, 1000, 700));
    RECT area{};
    GetClientRect(editor_window(), &area);
    EXPECT_EQ(area.right, 1000);
    EXPECT_EQ(area.bottom, 700);
    EXPECT_TRUE(host.log().empty());
}

TEST_F(WindowsGuiTest, ClosingTheEditorTakesItsWindowAway) {
    use_runtime(text::to_wide(test_build::standin_runtime));
    ASSERT_TRUE(gui_->create(plugin, CLAP_WINDOW_API_WIN32, false));
    ASSERT_TRUE(open());
    ASSERT_NE(editor_window(), nullptr);
    EXPECT_TRUE(gui_->hide(plugin));
    EXPECT_FALSE(IsWindowVisible(editor_window()));
    gui_->destroy(plugin);
    EXPECT_EQ(editor_window(), nullptr);
}

} // namespace

// The WebView2 back end against the stand-in runtime, which the loader finds through
// WEBVIEW2_BROWSER_EXECUTABLE_FOLDER and which records every call the back end makes on it.
#include "standin_control.hpp"

#include <algorithm>
#include <editor/asset_tree.hpp>
#include <editor/page_assets.hpp>
#include <editor/page_server.hpp>
#include <editor/platform_backend.hpp>
#include <gtest/gtest.h>
#include <objbase.h>
#include <text/wide.hpp>
#include <thread>
#include <windows.h>

namespace {

using editor::Bounds;
using editor::WebView;

constexpr const char* page_url = "http://zentrel.localhost/index.html";
constexpr const wchar_t* page_document = L"http://zentrel.localhost/index.html";

std::wstring runtime_folder() {
    return text::to_wide(STANDIN_RUNTIME_FOLDER);
}

standin::Control& control() {
    const std::wstring dll = runtime_folder() + L"/EBWebView/x64/EmbeddedBrowserWebView.dll";
    static standin::Control* const instance = [&] {
        const HMODULE module = LoadLibraryW(dll.c_str());
        const auto entry = reinterpret_cast<standin::Control* (*)()>(
            reinterpret_cast<void*>(GetProcAddress(module, "standin_control")));
        return entry != nullptr ? entry() : nullptr;
    }();
    if (instance == nullptr) throw std::runtime_error("The stand-in runtime can't be loaded");
    return *instance;
}

bool has_call(const std::string& line) {
    const auto calls = control().calls();
    return std::find(calls.begin(), calls.end(), line) != calls.end();
}

std::size_t count_calls(std::string_view prefix) {
    const auto calls = control().calls();
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(),
                      [&](const std::string& call) { return call.starts_with(prefix); }));
}

// Dispatches the thread's messages until the condition holds; the stand-in completes what it is
// asked through them, as the runtime does.
template <typename Condition>
bool pump_until(Condition done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(1);
    }
    return true;
}

class WebView2WebViewTest : public testing::Test {
protected:
    void SetUp() override {
        SetEnvironmentVariableW(L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", runtime_folder().c_str());
        parent_ = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 1200, 800,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
        ShowWindow(parent_, SW_SHOW);
        control().clear_calls();
    }
    void TearDown() override {
        DestroyWindow(parent_);
        SetEnvironmentVariableW(L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", nullptr);
    }

    editor::WebViewSetup setup(std::optional<std::filesystem::path> folder = std::nullopt) {
        editor::WebViewSetup made;
        made.parent = parent_;
        made.context.data_folder = std::move(folder);
        made.context.protocols = {"zentrel"};
        made.url = page_url;
        made.bounds = Bounds{0, 0, 1180, 760};
        made.document_scripts = {"window.__KORVANE_PLUGIN__ = true"};
        made.protocol = "zentrel";
        made.on_request = [](const editor::AssetRequest& request) {
            return editor::serve_asset(editor::page_assets, request);
        };
        made.on_message = [this](std::string_view message) { messages_.emplace_back(message); };
        return made;
    }

    std::unique_ptr<WebView> create(std::optional<std::filesystem::path> folder = std::nullopt) {
        return editor::platform_backend()->create(setup(std::move(folder)));
    }

    // The web view's container window: the host window's only child.
    HWND container() const { return GetWindow(parent_, GW_CHILD); }

    HWND parent_ = nullptr;
    std::vector<std::string> messages_;
};

TEST_F(WebView2WebViewTest,
       CreationCompletesBeforeReturningWithTheScriptsRegisteredBeforeNavigation) {
    auto view = create();
    ASSERT_NE(view, nullptr);
    const auto calls = control().calls();
    const auto navigate =
        std::find(calls.begin(), calls.end(), std::string("Navigate ") + page_url);
    ASSERT_NE(navigate, calls.end());
    // Both scripts (the ipc object and the given one) and the filter come before the page.
    const auto before = [&](std::string_view prefix) {
        return std::count_if(calls.begin(), navigate,
                             [&](const std::string& call) { return call.starts_with(prefix); });
    };
    EXPECT_EQ(before("AddScriptToExecuteOnDocumentCreated "), 2);
    EXPECT_EQ(before("AddWebResourceRequestedFilter http://zentrel.localhost/* "), 1);
    EXPECT_TRUE(has_call("CreateEnvironment folder=(default)"));
    EXPECT_TRUE(has_call("put_Bounds 0 0 1180 760"));
    ASSERT_NE(container(), nullptr);
    RECT area{};
    GetClientRect(container(), &area);
    EXPECT_EQ(area.right, 1180);
    EXPECT_EQ(area.bottom, 760);
}

TEST_F(WebView2WebViewTest, DocumentScriptsKeepToTheMainFrame) {
    auto view = create();
    ASSERT_NE(view, nullptr);
    const auto main_frame = control().document_scripts(true);
    ASSERT_EQ(main_frame.size(), 2u);
    EXPECT_NE(main_frame[0].find(L"window.chrome.webview"), std::wstring::npos);
    EXPECT_NE(main_frame[0].find(L"Object.freeze"), std::wstring::npos);
    EXPECT_NE(main_frame[1].find(L"window.__KORVANE_PLUGIN__ = true"), std::wstring::npos);
    // The runtime runs them in child frames too: each must do nothing there.
    for (const std::wstring& script : control().document_scripts(false)) {
        EXPECT_TRUE(script.starts_with(L"if (window === window.top) {")) << text::from_wide(script);
    }
}

TEST_F(WebView2WebViewTest, TheCustomProtocolAnswersWithThePageServer) {
    auto view = create();
    ASSERT_NE(view, nullptr);
    const editor::AssetEntry* index = editor::find_asset(editor::page_assets, "index.html");
    ASSERT_NE(index, nullptr);

    const standin::FetchResult page = control().fetch(page_document);
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.reason, L"OK");
    ASSERT_EQ(page.headers.size(), 1u);
    EXPECT_EQ(page.headers[0].first, L"Content-Type");
    EXPECT_EQ(page.headers[0].second, L"text/html; charset=utf-8");
    EXPECT_EQ(page.body, std::string(reinterpret_cast<const char*>(index->contents.data()),
                                     index->contents.size()));

    for (const wchar_t* missing :
         {L"http://zentrel.localhost/favicon.ico", L"http://zentrel.localhost/assets",
          L"http://zentrel.localhost/INDEX.HTML"}) {
        const standin::FetchResult absent = control().fetch(missing);
        EXPECT_EQ(absent.status, 404) << text::from_wide(missing);
        EXPECT_EQ(absent.reason, L"Not Found");
        EXPECT_TRUE(absent.headers.empty());
        EXPECT_EQ(absent.body, "Not found");
    }
    // Other addresses are the browser's business.
    EXPECT_EQ(control().fetch(L"http://example.com/index.html").status, 0);
}

TEST_F(WebView2WebViewTest, OnlyThePageItselfReachesTheMessageHandler) {
    auto view = create();
    ASSERT_NE(view, nullptr);
    struct Sender {
        const wchar_t* url;
        bool main_frame;
    };
    for (const Sender refused :
         {Sender{page_document, false}, Sender{L"http://example.com/index.html", true},
          Sender{L"http://zentrel.localhost.example.com/", true},
          Sender{L"https://zentrel.localhost/index.html", true},
          Sender{L"http://zentrel.localhost:8080/index.html", true}}) {
        control().post_message(L"refused", refused.url, refused.main_frame);
    }
    control().post_message(L"{\"type\":\"invoke\"}", page_document, true);
    // Messages arrive in order: once the last one is here, the others had their turn.
    ASSERT_TRUE(pump_until([&] { return !messages_.empty(); }));
    EXPECT_EQ(messages_, std::vector<std::string>{"{\"type\":\"invoke\"}"});
}

TEST_F(WebView2WebViewTest, CommandsReachTheControllerAndTheContainerWindow) {
    auto view = create();
    ASSERT_NE(view, nullptr);
    control().clear_calls();

    EXPECT_TRUE(view->evaluate_script("window.__kvPlugin && window.__kvPlugin.receive({})"));
    EXPECT_TRUE(view->set_bounds(Bounds{0, 0, 800, 600}));
    EXPECT_TRUE(view->set_zoom(1.5));
    EXPECT_TRUE(view->set_visible(false));
    EXPECT_FALSE(IsWindowVisible(container()));
    EXPECT_TRUE(view->set_visible(true));
    EXPECT_TRUE(IsWindowVisible(container()));
    EXPECT_EQ(
        control().calls(),
        (std::vector<std::string>{
            "ExecuteScript window.__kvPlugin && window.__kvPlugin.receive({})",
            "put_Bounds 0 0 800 600", "put_ZoomFactor 1.5", "put_IsVisible 0", "put_IsVisible 1"}));
    RECT area{};
    GetClientRect(container(), &area);
    EXPECT_EQ(area.right, 800);
    EXPECT_EQ(area.bottom, 600);

    control().fail_next("put_Bounds", E_FAIL);
    EXPECT_FALSE(view->set_bounds(Bounds{0, 0, 900, 700}));
    EXPECT_FALSE(view->set_zoom(0.0));
}

TEST_F(WebView2WebViewTest, ReleaseClosesTheControllerAndDestroysTheContainerWindow) {
    auto view = create();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(container(), nullptr);
    view.reset();
    EXPECT_TRUE(has_call("Close"));
    EXPECT_EQ(container(), nullptr);
    EXPECT_EQ(control().environments(), 0u);
}

TEST_F(WebView2WebViewTest, WebViewsOfOneDataFolderShareOneEnvironment) {
    const auto folder = std::filesystem::temp_directory_path() / "zentrel-shared";
    auto first = create(folder);
    auto second = create(folder);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(control().environments(), 1u);
    EXPECT_EQ(count_calls("CreateEnvironment "), 1u);
    EXPECT_TRUE(has_call("CreateEnvironment folder=" + folder.lexically_normal().string()));

    auto elsewhere = create(std::filesystem::temp_directory_path() / "zentrel-other");
    ASSERT_NE(elsewhere, nullptr);
    EXPECT_EQ(control().environments(), 2u);

    first.reset();
    EXPECT_EQ(control().environments(), 2u);
    second.reset();
    elsewhere.reset();
    EXPECT_EQ(control().environments(), 0u);
}

TEST_F(WebView2WebViewTest, AFailedStepEndsInNoWebViewAndNothingLeftBehind) {
    for (const char* step :
         {"CreateEnvironment", "CreateController", "AddScriptToExecuteOnDocumentCreated",
          "AddWebResourceRequestedFilter", "put_Bounds", "Navigate"}) {
        SCOPED_TRACE(step);
        control().fail_next(step, E_FAIL);
        EXPECT_EQ(create(), nullptr);
        EXPECT_EQ(container(), nullptr);
        EXPECT_EQ(control().environments(), 0u);
    }
    // The next attempt starts afresh.
    EXPECT_NE(create(), nullptr);
}

TEST_F(WebView2WebViewTest, WithoutARuntimeNoWebViewIsMade) {
    const auto empty = std::filesystem::temp_directory_path() / "zentrel-no-runtime";
    std::filesystem::create_directories(empty);
    SetEnvironmentVariableW(L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", empty.wstring().c_str());
    EXPECT_EQ(create(), nullptr);
    EXPECT_EQ(container(), nullptr);
}

TEST_F(WebView2WebViewTest, AfterTheBrowserEndsTheWebViewRefusesEverythingAndTheNextOneStartsAnew) {
    auto crashed = create();
    ASSERT_NE(crashed, nullptr);
    control().end_browser_process();
    control().clear_calls();

    EXPECT_FALSE(crashed->evaluate_script("1"));
    EXPECT_FALSE(crashed->set_bounds(Bounds{0, 0, 800, 600}));
    EXPECT_FALSE(crashed->set_zoom(1.25));
    EXPECT_FALSE(crashed->set_visible(false));
    EXPECT_TRUE(control().calls().empty());

    auto next = create();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(count_calls("CreateEnvironment "), 1u);
    EXPECT_TRUE(next->evaluate_script("1"));
    crashed.reset();
    EXPECT_EQ(control().environments(), 1u);
}

TEST_F(WebView2WebViewTest, AHostThreadInAMultithreadedApartmentIsRefused) {
    std::unique_ptr<WebView> made;
    std::thread host_thread([&] {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        made = create();
        // The thread's apartment is as it was: still multithreaded.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), RPC_E_CHANGED_MODE);
        CoUninitialize();
    });
    host_thread.join();
    EXPECT_EQ(made, nullptr);
    EXPECT_TRUE(control().calls().empty());
}

} // namespace

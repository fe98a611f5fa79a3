#pragma once

#include "com_apartment.hpp"
#include "com_object.hpp"
#include "container_window.hpp"
#include "shared_environment.hpp"

#include <WebView2.h>
#include <editor/web_view.hpp>
#include <memory>
#include <optional>

namespace editor::webview2 {

// A WebView2 web view in a child window of the host's window. Web views made with the same data
// folder share one environment (see SharedEnvironment). Its events arrive through the host's
// message loop on the thread that created it. Once its browser process has ended it refuses
// every command; the next web view gets a new browser.
class WebView2WebView final : public WebView {
public:
    // Builds the web view, pumping the thread's messages until the runtime has made it, and
    // starts the page. Nullptr when any step fails or takes too long.
    static std::unique_ptr<WebView> create(WebViewSetup setup);

    WebView2WebView(const WebView2WebView&) = delete;
    WebView2WebView& operator=(const WebView2WebView&) = delete;
    // Closes the controller and destroys the container window.
    ~WebView2WebView() override;

    bool evaluate_script(std::string script) override;
    bool set_bounds(const Bounds& bounds) override;
    bool set_zoom(double factor) override;
    bool set_visible(bool visible) override;

private:
    explicit WebView2WebView(WebViewSetup setup);

    bool start(SharedEnvironment::Clock::time_point deadline);
    bool subscribe();
    bool add_document_scripts(SharedEnvironment::Clock::time_point deadline);
    bool answers() const { return controller_ && !ended_; }
    void on_request(ICoreWebView2WebResourceRequestedEventArgs* args);
    void on_message(ICoreWebView2WebMessageReceivedEventArgs* args);
    void on_process_failed(ICoreWebView2ProcessFailedEventArgs* args);

    // Declared first: COM stays initialised until everything below is released.
    ApartmentScope apartment_;
    WebViewSetup setup_;
    std::shared_ptr<SharedEnvironment> environment_;
    std::optional<ContainerWindow> window_;
    ComPtr<ICoreWebView2Controller> controller_;
    ComPtr<ICoreWebView2> web_view_;
    bool ended_ = false;
};

} // namespace editor::webview2

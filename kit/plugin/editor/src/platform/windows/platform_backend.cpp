#include "editor/platform_backend.hpp"

#include "webview2_web_view.hpp"

namespace editor {

namespace {

class WebView2Backend final : public WebViewBackend {
public:
    std::unique_ptr<WebView> create(WebViewSetup setup) override {
        return webview2::WebView2WebView::create(std::move(setup));
    }
};

} // namespace

std::unique_ptr<WebViewBackend> platform_backend() {
    return std::make_unique<WebView2Backend>();
}

} // namespace editor

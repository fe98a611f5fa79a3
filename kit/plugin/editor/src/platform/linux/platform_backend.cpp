#include "chromium_web_view.hpp"

#include <editor/platform_backend.hpp>

namespace editor {

namespace {

class ChromiumBackend final : public WebViewBackend {
public:
    std::unique_ptr<WebView> create(WebViewSetup setup) override {
        return chromium::ChromiumWebView::create(std::move(setup));
    }
};

} // namespace

std::unique_ptr<WebViewBackend> platform_backend() {
    return std::make_unique<ChromiumBackend>();
}

} // namespace editor

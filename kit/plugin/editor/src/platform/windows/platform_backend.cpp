#include "editor/platform_backend.hpp"

#include "backend_of.hpp"
#include "webview2_web_view.hpp"

namespace editor {

std::unique_ptr<WebViewBackend> platform_backend() {
    return std::make_unique<BackendOf<webview2::WebView2WebView>>();
}

} // namespace editor

#include "editor/platform_backend.hpp"

#include "backend_of.hpp"
#include "chromium_web_view.hpp"

namespace editor {

std::unique_ptr<WebViewBackend> platform_backend() {
    return std::make_unique<BackendOf<chromium::ChromiumWebView>>();
}

} // namespace editor

#include "editor/platform_backend.hpp"

#include "unavailable_backend.hpp"

namespace editor {

// The WebView2 binding can't be built with this tool chain: the editor's web view can't be
// created on Windows.
std::unique_ptr<WebViewBackend> platform_backend() {
    return std::make_unique<UnavailableBackend>();
}

} // namespace editor

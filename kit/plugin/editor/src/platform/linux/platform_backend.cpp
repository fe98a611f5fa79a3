#include "editor/platform_backend.hpp"

#include "unavailable_backend.hpp"

namespace editor {

// Until the Chromium back end is part of the build, no web view can be created on Linux.
std::unique_ptr<WebViewBackend> platform_backend() {
    return std::make_unique<UnavailableBackend>();
}

} // namespace editor

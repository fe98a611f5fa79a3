#pragma once

#include "editor/web_view.hpp"

namespace editor {

// For a platform whose web view this build does not include: every creation fails.
class UnavailableBackend final : public WebViewBackend {
public:
    std::unique_ptr<WebView> create(WebViewSetup) override { return nullptr; }
};

} // namespace editor

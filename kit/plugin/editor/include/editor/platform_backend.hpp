#pragma once

#include "editor/web_view.hpp"

#include <memory>

namespace editor {

// The web views of the platform the plug-in is built for.
std::unique_ptr<WebViewBackend> platform_backend();

} // namespace editor

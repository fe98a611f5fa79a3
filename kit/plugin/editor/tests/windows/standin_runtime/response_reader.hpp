#pragma once

#include "standin_control.hpp"

#include <WebView2.h>

namespace standin {

// What the page would receive from a resource handler's response: status, reason, headers and the
// whole body read from its stream. No response at all gives status 0.
FetchResult read_response(ICoreWebView2WebResourceResponse* response);

} // namespace standin

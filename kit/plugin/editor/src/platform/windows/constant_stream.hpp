#pragma once

#include "com_object.hpp"

#include <cstddef>
#include <objidl.h>
#include <span>

namespace editor::webview2 {

// A read-only stream over bytes that outlive it (the embedded page), so a response body is
// handed to WebView2 without copying. Each clone reads on its own position.
ComPtr<IStream> constant_stream(std::span<const std::byte> bytes);

} // namespace editor::webview2

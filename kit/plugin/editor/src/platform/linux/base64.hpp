#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace editor::chromium {

// The standard base64 alphabet with "=" padding, as the DevTools protocol carries binary data.
std::string base64_encode(std::span<const std::byte> bytes);
// None when the text is not padded base64.
std::optional<std::string> base64_decode(std::string_view text);

} // namespace editor::chromium

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace editor::webview2 {

// A runtime version, four numbers as in "120.0.2210.91"; ordered component by component.
using RuntimeVersion = std::array<std::uint32_t, 4>;

// The version a runtime folder is named after; nothing when the text is not four dotted numbers.
std::optional<RuntimeVersion> parse_runtime_version(std::wstring_view text);

// Runtimes older than this lack the interfaces every WebView2 client needs; the official loader
// passes them over, and so does this one.
inline constexpr RuntimeVersion minimum_runtime_version{86, 0, 616, 0};

} // namespace editor::webview2

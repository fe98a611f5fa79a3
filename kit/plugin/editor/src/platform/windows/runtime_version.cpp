#include "runtime_version.hpp"

namespace editor::webview2 {

std::optional<RuntimeVersion> parse_runtime_version(std::wstring_view text) {
    RuntimeVersion version{};
    std::size_t part = 0;
    bool digits = false;
    for (const wchar_t c : text) {
        if (c == L'.') {
            if (!digits || ++part == version.size()) return std::nullopt;
            digits = false;
        } else if (c >= L'0' && c <= L'9') {
            const std::uint64_t next = std::uint64_t{version[part]} * 10 + std::uint64_t(c - L'0');
            if (next > UINT32_MAX) return std::nullopt;
            version[part] = static_cast<std::uint32_t>(next);
            digits = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits || part != version.size() - 1) return std::nullopt;
    return version;
}

} // namespace editor::webview2

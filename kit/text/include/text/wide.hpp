#pragma once

#include <string>
#include <string_view>

namespace text {

// UTF-8 to UTF-16 and back at the boundary of the wide-character Windows calls. Ill-formed input
// (a lone surrogate in a file name, say) becomes U+FFFD.
std::wstring to_wide(std::string_view text);
std::string from_wide(std::wstring_view text);

} // namespace text

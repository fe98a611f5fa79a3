#pragma once

#include <string>
#include <string_view>

namespace core::unicode {

// The full Unicode lower case of a text: multi-character mappings (U+0130 becomes "i" and a
// combining dot) and the final sigma (a capital sigma that ends a word becomes U+03C2).
// Ill-formed UTF-8 is read as U+FFFD.
std::string to_lower_case(std::string_view text);

} // namespace core::unicode

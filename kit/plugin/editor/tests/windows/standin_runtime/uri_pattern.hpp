#pragma once

#include <string_view>

namespace standin {

// Whether a URI matches a resource filter, where `*` stands for any run of characters.
bool uri_matches(std::wstring_view pattern, std::wstring_view uri);

} // namespace standin

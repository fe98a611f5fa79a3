#pragma once

#include <string>
#include <string_view>

namespace core::platform {

// One argument for a Windows command line, quoted so that the standard argument rules read it
// back as exactly this one argument, whatever spaces, quotes or backslashes it holds.
std::wstring quote_argument(std::wstring_view argument);

} // namespace core::platform

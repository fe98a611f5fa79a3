#pragma once

#include <string>

namespace host_tool {

// Conversions between the UTF-8 the tool works in and Windows' UTF-16.
std::wstring wide_from_utf8(const std::string& text);
std::string utf8_from_wide(const std::wstring& text);

} // namespace host_tool

#pragma once

#include <string>

namespace core::platform {

// The text of an operating-system error code (errno on Linux, a system error code on Windows):
// the system's own message without its final line break, then " (os error N)".
std::string os_error_text(int code);

} // namespace core::platform

#pragma once

#include <json/result.hpp>
#include <string>

namespace core {

// A value, or the short English text that says why there is none.
template <class T>
using Fallible = json::Result<T, std::string>;

// The value of an operation that gives nothing back but can fail.
struct Done {};

using Status = Fallible<Done>;

} // namespace core

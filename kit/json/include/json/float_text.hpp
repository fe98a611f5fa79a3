#pragma once

#include <string>

namespace json {

// The shortest decimal that reads back to the same double. Magnitudes from 0.00001 up to below
// 1e16, and zero, are written in plain notation with at least one digit after the point (1.0,
// 0.5, 100.0, 0.00001, -0.0); others in scientific notation with a lower-case e, a point only
// for more than one significant digit, and no plus sign (1e16, 1.5e300, 2.5e-6). Both forms
// read back as doubles, never as integers. Not-a-number and the infinities are NaN, inf, -inf.
std::string float_text(double number);

} // namespace json

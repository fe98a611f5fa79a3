/*
 * Turns a double into the shortest digits that read back as the same value. Magnitudes from 1e-5
 * up to, but not including, 1e16 are written in plain decimal, and others in d.ddde±x form. Finite
 * values thus keep a point or an exponent and never read as integers. NaN and the infinities get
 * the words NaN, inf and -inf.
 */
#include <charconv>
#include <cmath>
#include <json/float_text.hpp>
#include <string_view>

namespace json {

std::string float_text(double number) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number < 0 ? "-inf" : "inf";
    std::string text = std::signbit(number) ? "-" : "";
    // Both zeros end here, with the sign taken from signbit, so -0.0 gives -0.0.
    if (number == 0.0) return text + "0.0";

    // Shortest round-trip digits from the scientific form d[.ddd]e±x.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(number),
                                       std::chars_format::scientific);
    const std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t e = scientific.find('e');
    // For 1.25e-10 the mantissa 1.25 becomes the digit string 125, and the exponent parses to -10.
    std::string digits(scientific.substr(0, e));
    if (digits.size() > 1) digits.erase(1, 1); // the point
    std::string_view exponent_text = scientific.substr(e + 1);
    if (exponent_text.front() == '+') exponent_text.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);

    const double magnitude = std::fabs(number);
    // Examples: 0.000015 has digits 15 and exponent -5, giving 0. plus four zeros plus 15. 123.456
    // has exponent 2, so whole is 3 and it splits as 123.456. 100.0 has digits 1 and whole 3, so
    // two zeros and .0 are added.
    if (magnitude >= 1e-5 && magnitude < 1e16) {
        if (exponent < 0) {
            text += "0.";
            text.append(static_cast<std::size_t>(-exponent - 1), '0');
            text += digits;
        } else if (const auto whole = static_cast<std::size_t>(exponent) + 1;
                   digits.size() <= whole) {
            text += digits;
            text.append(whole - digits.size(), '0');
            text += ".0";
        } else {
            text += digits.substr(0, whole);
            text += '.';
            text += digits.substr(whole);
        }
        return text;
    }
    // Outside the range, 2.5e-6 stays 2.5e-6 and 1e16 gives 1e16, with no plus sign or zero
    // padding on the exponent.
    text += digits.front();
    if (digits.size() > 1) {
        text += '.';
        text += digits.substr(1);
    }
    text += 'e';
    text += std::to_string(exponent);
    return text;
}

} // namespace json

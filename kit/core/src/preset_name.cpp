#include "preset_name.hpp"

#include "unicode/white_space.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>
#include <text/utf8.hpp>

namespace core {
namespace {

// The longest file name Linux file systems hold, in bytes, and NTFS, in UTF-16 units; a name's
// UTF-8 bytes are never fewer than its UTF-16 units.
constexpr std::size_t longest_file_name = 255;

// Characters Windows refuses in a file name besides the control characters.
constexpr std::string_view reserved_characters = "<>:\"/\\|?*";

bool is_control(char32_t code) {
    return code < 0x20;
}

// The embedding, override and isolate controls reorder the text after them, so a name can show
// as another one (a right-to-left override before "gnp.exe" shows "exe.png"). The plain direction
// marks, which right-to-left text needs, are kept.
bool is_direction_control(char32_t code) {
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Windows opens a device for these names, whatever their letter case, followed by an extension
// or not ("aux.txt" is the device AUX), and with spaces before the extension.
bool is_device_name(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    std::string upper(base);
    std::transform(upper.begin(), upper.end(), upper.begin(), ascii_upper);
    static constexpr std::array<std::string_view, 6> plain = {"CON", "PRN",    "AUX",
                                                              "NUL", "CONIN$", "CONOUT$"};
    if (std::find(plain.begin(), plain.end(), upper) != plain.end()) return true;
    if (!upper.starts_with("COM") && !upper.starts_with("LPT")) return false;
    const std::string_view digit = std::string_view(upper).substr(3);
    // Digits 0 to 9, and the superscript one, two and three.
    return (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') || digit == "\u00B9" ||
           digit == "\u00B2" || digit == "\u00B3";
}

bool holds_refused_character(std::string_view name, PresetNameUse use) {
    if (name.find_first_of(reserved_characters) != std::string_view::npos) return true;
    const std::vector<char32_t> codes = text::code_points_of(name);
    return std::any_of(codes.begin(), codes.end(), [use](char32_t code) {
        return is_control(code) || (use == PresetNameUse::New && is_direction_control(code));
    });
}

} // namespace

std::optional<std::string> preset_name_refusal(std::string_view name, std::string_view extension,
                                               PresetNameUse use) {
    const std::string_view trimmed = unicode::trim_white_space(name);
    // A name beginning with a dot is hidden on Linux; trailing spaces are trimmed already.
    const bool ends_in_a_dot = !trimmed.empty() && trimmed.back() == '.';
    if (trimmed.empty() || trimmed.front() == '.' || (use == PresetNameUse::New && ends_in_a_dot) ||
        holds_refused_character(trimmed, use) || is_device_name(trimmed)) {
        return "“" + std::string(name) + "” can't be used as a preset name";
    }
    if (trimmed.size() + 1 + extension.size() > longest_file_name) {
        return "That preset name is too long: shorten it to at most " +
               std::to_string(longest_file_name - 1 - extension.size()) +
               " bytes (a plain letter or digit takes 1, other characters 2 to 4)";
    }
    return std::nullopt;
}

} // namespace core

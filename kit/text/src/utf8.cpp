#include <text/utf8.hpp>

namespace text {
namespace {

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The accepted range of the second byte after each lead byte: it rules out overlong forms,
// surrogates and code points above U+10FFFF.
struct LeadByte {
    std::size_t length;
    unsigned char second_low;
    unsigned char second_high;
    char32_t bits;
};

LeadByte lead_byte(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF, byte & 0x1Fu};
    if (byte == 0xE0) return {3, 0xA0, 0xBF, 0};
    if (byte == 0xED) return {3, 0x80, 0x9F, 0xD};
    if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF, byte & 0x0Fu};
    if (byte == 0xF0) return {4, 0x90, 0xBF, 0};
    if (byte == 0xF4) return {4, 0x80, 0x8F, 4};
    if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF, byte & 0x07u};
    return {0, 0, 0, 0};
}

} // namespace

Decoded decode_utf8(std::string_view text, std::size_t at) {
    const auto first = static_cast<unsigned char>(text[at]);
    if (first < 0x80) return {first, 1, true};
    const LeadByte lead = lead_byte(first);
    if (lead.length == 0) return {replacement_character, 1, false};

    char32_t code = lead.bits;
    std::size_t taken = 1;
    while (taken < lead.length) {
        if (at + taken >= text.size()) return {replacement_character, taken, false};
        const auto byte = static_cast<unsigned char>(text[at + taken]);
        const bool fits = taken == 1 ? byte >= lead.second_low && byte <= lead.second_high
                                     : is_continuation(byte);
        if (!fits) return {replacement_character, taken, false};
        code = (code << 6) | (byte & 0x3Fu);
        ++taken;
    }
    return {code, taken, true};
}

void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool is_valid_utf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Decoded decoded = decode_utf8(text, at);
        if (!decoded.valid) return false;
        at += decoded.length;
    }
    return true;
}

std::string to_valid_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Decoded decoded = decode_utf8(text, at);
        if (decoded.valid) {
            out.append(text.substr(at, decoded.length));
        } else {
            append_utf8(out, replacement_character);
        }
        at += decoded.length;
    }
    return out;
}

std::vector<char32_t> code_points_of(std::string_view text) {
    std::vector<char32_t> codes;
    codes.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Decoded decoded = decode_utf8(text, at);
        codes.push_back(decoded.code);
        at += decoded.length;
    }
    return codes;
}

} // namespace text

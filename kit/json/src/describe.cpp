#include "short_escape.hpp"

#include <charconv>
#include <json/describe.hpp>
#include <json/float_text.hpp>

namespace json {
namespace {

void append_code(std::string& out, unsigned code) {
    char text[16] = "\\u{";
    const auto written = std::to_chars(text + 3, text + sizeof text - 1, code, 16);
    *written.ptr = '}';
    out += std::string_view(text, static_cast<std::size_t>(written.ptr + 1 - text));
}

} // namespace

std::string describe(const Token& value) {
    struct Describe {
        std::string operator()(std::nullptr_t) const { return "null"; }
        std::string operator()(bool b) const { return b ? "boolean `true`" : "boolean `false`"; }
        std::string operator()(std::uint64_t n) const {
            return quoted("integer", std::to_string(n));
        }
        std::string operator()(std::int64_t n) const {
            return quoted("integer", std::to_string(n));
        }
        // Floats keep float_text's point or exponent, so 1.0 reads floating point `1.0` and never
        // looks like an integer, while -0.0 keeps its sign.
        std::string operator()(double n) const { return quoted("floating point", float_text(n)); }
        std::string operator()(std::string_view s) const {
            std::string out = "string ";
            out += quote_string(s);
            return out;
        }
        std::string operator()(ArrayBegin) const { return "sequence"; }
        std::string operator()(ObjectBegin) const { return "map"; }

        // "{kind} `{text}`"
        static std::string quoted(std::string_view kind, std::string_view text) {
            std::string out(kind);
            out += " `";
            out += text;
            out += '`';
            return out;
        }
    };
    return std::visit(Describe{}, value);
}

std::string quote_string(std::string_view string) {
    std::string out = "\"";
    for (std::size_t i = 0; i < string.size(); ++i) {
        const auto byte = static_cast<unsigned char>(string[i]);
        // short_escape is tried first, so tab, newline and carriage return get their two-character
        // forms before the control-byte branch below.
        if (const std::string_view escape = short_escape(string[i]); !escape.empty()) {
            out += escape;
        } else if (byte == 0) {
            out += "\\0";
        } else if (byte < 0x20 || byte == 0x7F) {
            append_code(out, byte);
        } else if (byte == 0xC2 && i + 1 < string.size() &&
                   static_cast<unsigned char>(string[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(string[i + 1]) < 0xA0) {
            // U+0080 to U+009F, the second block of control characters.
            append_code(out, static_cast<unsigned char>(string[++i]));
        } else {
            // Other bytes, including UTF-8 sequences for code points from U+00A0 up, are copied
            // unchanged.
            out += string[i];
        }
    }
    out += '"';
    return out;
}

std::string accepted_names(std::span<const std::string_view> names) {
    // One name stands alone, two read `a` or `b`, three or more read one of `a`, `b`, `c`, and an
    // empty span gives an empty string.
    std::string out = names.size() > 2 ? "one of " : "";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += names.size() == 2 ? " or " : ", ";
        out += '`';
        out += names[i];
        out += '`';
    }
    return out;
}

} // namespace json

#include <json/cursor.hpp>
#include <text/utf8.hpp>

namespace json {
namespace {

int hex_digit(int byte) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    return -1;
}

} // namespace

Result<std::string_view, Error> Cursor::read_string() {
    bump();                         // the opening quote
    std::size_t uncopied = offset_; // first byte not yet copied into the scratch buffer
    bool escaped = false;
    for (;;) {
        const int byte = peek();
        if (byte == end) return fail(error_at_next("EOF while parsing a string"));
        if (byte == '"') {
            const std::string_view tail = text_.substr(uncopied, offset_ - uncopied);
            bump();
            // The closing quote is consumed before returning, so the cursor stands on the byte
            // after the literal.
            if (!escaped) return tail;
            scratch_.append(tail);
            return std::string_view(scratch_);
        }
        if (byte == '\\') {
            // The scratch buffer is cleared only at the first escape, so later escapes and raw
            // runs of the same string accumulate, and a plain string never touches it.
            if (!escaped) scratch_.clear();
            escaped = true;
            // The raw run before the backslash is flushed before decoding, so bytes stay in order.
            // uncopied then moves past the escape.
            scratch_.append(text_.substr(uncopied, offset_ - uncopied));
            bump();
            if (auto decoded = read_escape(); !decoded) return fail(std::move(decoded).error());
            uncopied = offset_;
        } else if (byte < 0x20) {
            return fail(
                error_at_next("control character (\\u0000-\\u001F) found while parsing a string"));
        } else if (byte < 0x80) {
            bump();
        } else if (auto valid = skip_utf8_sequence(); !valid) {
            return fail(std::move(valid).error());
        }
    }
}

// Decodes the escape after a backslash into the scratch buffer.
Result<void, Error> Cursor::read_escape() {
    const int byte = peek();
    char decoded = 0;
    switch (byte) {
    case end:
        return fail(error_at_next("EOF while parsing a string"));
    case '"':
    case '\\':
    case '/':
        decoded = static_cast<char>(byte);
        break;
    case 'b':
        decoded = '\b';
        break;
    case 'f':
        decoded = '\f';
        break;
    case 'n':
        decoded = '\n';
        break;
    case 'r':
        decoded = '\r';
        break;
    case 't':
        decoded = '\t';
        break;
    case 'u':
        break;
    default:
        return fail(error_at_next("invalid escape"));
    }
    bump();
    if (byte != 'u') {
        scratch_ += decoded;
        return {};
    }

    auto unit = read_hex_unit();
    if (!unit) return fail(std::move(unit).error());
    char32_t code = *unit;
    // A trailing surrogate with no leading one is refused, reported at the last hex digit read.
    if (code >= 0xDC00 && code <= 0xDFFF) return fail(error_at_last("invalid unicode code point"));
    if (code >= 0xD800 && code <= 0xDBFF) {
        for (const char expected : {'\\', 'u'}) {
            if (at_end()) return fail(error_at_next("EOF while parsing a string"));
            if (peek() != expected) return fail(error_at_next("unexpected end of hex escape"));
            bump();
        }
        auto trailing = read_hex_unit();
        if (!trailing) return fail(std::move(trailing).error());
        if (*trailing < 0xDC00 || *trailing > 0xDFFF)
            return fail(error_at_last("lone leading surrogate in hex escape"));
        code = 0x10000 + ((code - 0xD800) << 10) + (*trailing - 0xDC00);
    }
    text::append_utf8(scratch_, code);
    return {};
}

Result<char32_t, Error> Cursor::read_hex_unit() {
    char32_t unit = 0;
    // Exactly four hex digits of either case, most significant first. End of text or a non-hex
    // byte fails at that byte.
    for (int i = 0; i < 4; ++i) {
        if (at_end()) return fail(error_at_next("EOF while parsing a string"));
        const int digit = hex_digit(peek());
        if (digit < 0) return fail(error_at_next("invalid escape"));
        unit = unit * 16 + static_cast<char32_t>(digit);
        bump();
    }
    return unit;
}

// Reads one multi-byte UTF-8 sequence, refusing overlong forms, surrogates and code points
// beyond U+10FFFF at the first byte that cannot belong to a valid sequence.
Result<void, Error> Cursor::skip_utf8_sequence() {
    const int lead = peek();
    int continuations = 0;
    int low = 0x80;
    int high = 0xBF;
    // Lead bytes C2..DF, E0..EF and F0..F4 open 2-, 3- and 4-byte sequences. C0, C1, F5 and above,
    // and stray continuation bytes 80..BF fail at once.
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        // Narrowing the first continuation byte refuses overlong E0 forms (below A0) and, after
        // ED, the surrogates U+D800..U+DFFF (above 9F).
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        // Likewise, after F0 the next byte must be at least 90 to refuse overlong forms, and after
        // F4 at most 8F to stay at or below U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return fail(error_at_next("invalid unicode code point"));
    }
    bump();
    for (int i = 0; i < continuations; ++i) {
        const int byte = peek();
        if (byte == end) return fail(error_at_next("EOF while parsing a string"));
        if (byte < low || byte > high) return fail(error_at_next("invalid unicode code point"));
        // Only the first continuation byte has a narrowed range. The rest take 80..BF.
        low = 0x80;
        high = 0xBF;
        bump();
    }
    return {};
}

} // namespace json

/*
 * Serializes a Value tree to compact JSON text with no whitespace. write walks the tree with a
 * stack of open containers, each holding the index of its next child. write_token emits a scalar
 * or an opening bracket. The inner loop then closes every finished container and steps into the
 * next child, writing commas and object keys on the way. Objects come out in their stored key
 * order.
 */
#include "short_escape.hpp"

#include <charconv>
#include <cmath>
#include <json/float_text.hpp>
#include <json/write.hpp>
#include <vector>

namespace json {
namespace {

template <class Integer>
void write_integer(std::string& out, Integer number) {
    // 24 bytes hold the longest 64-bit decimal: 20 digits plus a minus sign.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, written.ptr);
}

void write_string(std::string& out, std::string_view string) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : string) {
        if (const std::string_view escape = short_escape(c); !escape.empty()) {
            out += escape;
        } else if (c == '\b') {
            out += "\\b";
        } else if (c == '\f') {
            out += "\\f";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

// Writes a scalar, or the opening of an array or object.
void write_token(std::string& out, const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Null:
        out += "null";
        break;
    case Value::Kind::Bool:
        out += value.as_bool() ? "true" : "false";
        break;
    case Value::Kind::Unsigned:
        write_integer(out, value.as_unsigned());
        break;
    case Value::Kind::Signed:
        write_integer(out, value.as_signed());
        break;
    case Value::Kind::Float:
        // NaN and the infinities are written as null. Finite floats keep float_text's point or
        // exponent, so they parse back as floats.
        out += std::isfinite(value.as_float()) ? float_text(value.as_float()) : "null";
        break;
    case Value::Kind::String:
        write_string(out, value.as_string());
        break;
    case Value::Kind::Array:
        out += '[';
        break;
    case Value::Kind::Object:
        out += '{';
        break;
    }
}

// Anything that is not an array is taken as an object, so this must be called only on containers.
std::size_t size_of(const Value& container) {
    return container.is(Value::Kind::Array) ? container.as_array().size()
                                            : container.as_object().size();
}

} // namespace

std::string write(const Value& value) {
    std::string out;
    struct Open {
        const Value* container;
        std::size_t next;
    };
    std::vector<Open> open;
    // current is the next value to write. A container is pushed with next 0 so that its children
    // follow it.
    const Value* current = &value;
    for (;;) {
        write_token(out, *current);
        if (current->is(Value::Kind::Array) || current->is(Value::Kind::Object))
            open.push_back({current, 0});

        // Close what has ended, then step to the next child.
        for (;;) {
            if (open.empty()) return out;
            Open& top = open.back();
            const bool object = top.container->is(Value::Kind::Object);
            // A finished container gets its closing bracket, and the loop continues since its
            // parent may be finished too. An empty container closes right after its opening.
            if (top.next == size_of(*top.container)) {
                out += object ? '}' : ']';
                open.pop_back();
                continue;
            }
            // A comma precedes every child but the first.
            if (top.next > 0) out += ',';
            if (object) {
                const Member& member = top.container->as_object().begin()[top.next];
                write_string(out, member.key);
                out += ':';
                current = &member.value;
            } else {
                current = &top.container->as_array()[top.next];
            }
            // next advances before the break, so the top entry already points past current when
            // its children are done.
            ++top.next;
            break;
        }
    }
}

} // namespace json

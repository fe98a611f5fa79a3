#include "node_reader.hpp"

#include <json/cursor.hpp>
#include <json/tree_builder.hpp>
#include <json/walk.hpp>

namespace zentrel {
namespace reading {
namespace {

// Reads a patch straight from JSON text in one pass. Every error carries a position: a syntax
// error the byte that broke the syntax; an error in a value read from the text that value's
// last byte (the byte before an array or object refused for its kind); any other error (a
// missing or repeated key, a short array form, anything read from collected keys) the place
// where the innermost open object or array reader stops after its usual attempt to close.
class TextReader {
public:
    explicit TextReader(std::string_view text) : cursor_(text) {}

    json::Result<Patch, json::Error> read_patch() {
        Patch patch;
        if (auto status = read(patch); !status) return json::fail(std::move(status).error());
        cursor_.skip_whitespace();
        if (!cursor_.at_end()) return json::fail(cursor_.error_at_next("trailing characters"));
        return patch;
    }

private:
    using Collected = NodeReader<BufferedValue>;

    Status read(float& out) { return read_scalar(out); }
    Status read(std::uint8_t& out) { return read_scalar(out); }
    Status read(std::uint64_t& out) { return read_scalar(out); }
    Status read(bool& out) { return read_scalar(out); }
    Status read(std::string& out) { return read_scalar(out); }

    template <class T>
    Status read_scalar(T& out) {
        auto found = cursor_.next_token();
        if (!found) return json::fail(std::move(found).error());
        return at_last_byte(convert(*found, out));
    }

    template <class T>
    Status read(std::vector<T>& out) {
        auto found = cursor_.next_token();
        if (!found) return json::fail(std::move(found).error());
        if (!std::holds_alternative<json::ArrayBegin>(*found))
            return at_last_byte(json::fail(invalid_type(*found, "a sequence")));
        return in_array([&]() -> Status {
            for (bool first = true;; first = false) {
                auto more = cursor_.more_elements(first);
                if (!more) return json::fail(std::move(more).error());
                if (!*more) return {};
                if (auto status = read(out.emplace_back()); !status) return status;
            }
        });
    }

    template <class T>
    Status read(std::optional<T>& out) {
        cursor_.skip_whitespace();
        if (cursor_.peek() != 'n') return read(out.emplace());
        auto found = cursor_.next_token(); // null, or the error of a misspelt one
        if (!found) return json::fail(std::move(found).error());
        out.reset();
        return {};
    }

    template <Record R>
    Status read(R& out) {
        auto found = cursor_.next_token();
        if (!found) return json::fail(std::move(found).error());
        if constexpr (Layout<R>::object_form) {
            if (std::holds_alternative<json::ObjectBegin>(*found))
                return in_object([&] { return read_members(out); });
        }
        if constexpr (Layout<R>::array_form) {
            if (std::holds_alternative<json::ArrayBegin>(*found))
                return in_array([&] { return read_in_order(out); });
        }
        return at_last_byte(json::fail(invalid_type(*found, Layout<R>::expected)));
    }

    // The members of a record's object: known keys are read at once and refused when repeated;
    // other keys are skipped (nested to any depth), or collected for a route's target.
    template <class R>
    Status read_members(R& out) {
        std::uint32_t seen = 0;
        [[maybe_unused]] std::vector<BufferedEntry> rest;
        for (bool first = true;; first = false) {
            auto next = cursor_.next_key(first);
            if (!next) return json::fail(std::move(next).error());
            if (!*next) break;
            const std::string_view key = **next;
            const std::size_t position = key_position<R>(key);
            if (position == key_count<R>) {
                if constexpr (CollectsRest<R>) {
                    auto entry = collect_member(key);
                    if (!entry) return json::fail(std::move(entry).error());
                    rest.push_back(std::move(*entry));
                } else if (auto skipped = skip_member(); !skipped) {
                    return skipped;
                }
                continue;
            }
            const std::uint32_t bit = std::uint32_t{1} << position;
            if (seen & bit) return json::fail(duplicate_field(key));
            seen |= bit;
            if (auto colon = cursor_.expect_colon(); !colon) return colon;
            Status status;
            with_key<R>(position, [&](const auto& field) { status = read(out.*field.member); });
            if (!status) return status;
        }
        if (auto missing = check_required<R>(seen); !missing) return missing;
        if constexpr (CollectsRest<R>)
            return Collected::read_tagged_entries(std::move(rest), out.*Layout<R>::rest);
        return {};
    }

    // A record's array form: the fields in declaration order; those after the end take their
    // defaults unless required; nothing may follow the last field.
    template <class R>
    Status read_in_order(R& out) {
        Status status;
        bool ended = false;
        for_each_key<R>([&](const auto& field, std::size_t position) {
            if (!status) return;
            if (!ended) {
                auto more = cursor_.more_elements(position == 0);
                if (!more) {
                    status = json::fail(std::move(more).error());
                    return;
                }
                ended = !*more;
            }
            if (!ended) {
                status = read(out.*field.member);
            } else if (field.required) {
                status = json::fail(invalid_length(position, length_text(field)));
            }
        });
        if (!status || ended) return status;
        return expect_array_end();
    }

    Status expect_array_end() {
        cursor_.skip_whitespace();
        switch (cursor_.peek()) {
        case ']':
            return {};
        case json::Cursor::end:
            return json::fail(cursor_.error_at_next("EOF while parsing a list"));
        case ',':
            cursor_.bump();
            cursor_.skip_whitespace();
            if (cursor_.peek() == ']') return json::fail(cursor_.error_at_next("trailing comma"));
            break;
        }
        return json::fail(cursor_.error_at_next("trailing characters"));
    }

    template <TaggedEnum T>
    Status read(T& out) {
        auto found = cursor_.next_token();
        if (!found) return json::fail(std::move(found).error());
        if (std::holds_alternative<json::ObjectBegin>(*found))
            return in_object([&] { return read_tagged_members(out); });
        if (std::holds_alternative<json::ArrayBegin>(*found))
            return in_array([&] { return read_tagged_elements(out); });
        return at_last_byte(json::fail(invalid_type(*found, Tagged<T>::expected)));
    }

    // The tag is read where it stands, so that a bad tag is reported before what follows it;
    // the other keys are collected and read once the variant is known.
    template <TaggedEnum T>
    Status read_tagged_members(T& out) {
        std::optional<std::size_t> variant;
        std::vector<BufferedEntry> rest;
        for (bool first = true;; first = false) {
            auto next = cursor_.next_key(first);
            if (!next) return json::fail(std::move(next).error());
            if (!*next) break;
            if (**next != Tagged<T>::key) {
                auto entry = collect_member(**next);
                if (!entry) return json::fail(std::move(entry).error());
                rest.push_back(std::move(*entry));
                continue;
            }
            if (variant) return json::fail(duplicate_field(Tagged<T>::key));
            if (auto colon = cursor_.expect_colon(); !colon) return colon;
            auto tag = read_tag_here<T>();
            if (!tag) return json::fail(std::move(tag).error());
            variant = *tag;
        }
        if (!variant) return json::fail(missing_field(Tagged<T>::key));
        return Collected::read_alternative_entries(*variant, std::move(rest), out);
    }

    template <TaggedEnum T>
    Status read_tagged_elements(T& out) {
        auto more = cursor_.more_elements(true);
        if (!more) return json::fail(std::move(more).error());
        if (!*more) return json::fail(missing_field(Tagged<T>::key));
        auto tag = read_tag_here<T>();
        if (!tag) return json::fail(std::move(tag).error());
        std::vector<BufferedValue> rest;
        for (;;) {
            more = cursor_.more_elements(false);
            if (!more) return json::fail(std::move(more).error());
            if (!*more) break;
            auto value = collect_value();
            if (!value) return json::fail(std::move(value).error());
            rest.push_back(std::move(*value));
        }
        return Collected::read_alternative_elements(*tag, std::move(rest), out);
    }

    template <TaggedEnum T>
    json::Result<std::size_t, json::Error> read_tag_here() {
        auto found = cursor_.next_token();
        if (!found) return json::fail(std::move(found).error());
        auto tag = read_tag<T>(*found);
        if (!tag) return json::fail(positioned_at_last_byte(std::move(tag).error()));
        return tag;
    }

    // A name, or the one-key form {"name": null}; anything else cannot start one.
    template <PlainEnum T>
    Status read(T& out) {
        cursor_.skip_whitespace();
        switch (cursor_.peek()) {
        case '"':
            return read_plain_name_here(out);
        case '{':
            return in_object([&] { return read_one_key_form(out); });
        case json::Cursor::end:
            return json::fail(cursor_.error_at_next("EOF while parsing a value"));
        default:
            return json::fail(cursor_.error_at_next("expected value"));
        }
    }

    template <PlainEnum T>
    Status read_plain_name_here(T& out) {
        auto name = cursor_.read_string();
        if (!name) return json::fail(std::move(name).error());
        auto value = read_plain_name<T>(*name);
        if (!value) return json::fail(positioned_at_last_byte(std::move(value).error()));
        out = *value;
        return {};
    }

    template <PlainEnum T>
    Status read_one_key_form(T& out) {
        cursor_.skip_whitespace();
        switch (cursor_.peek()) {
        case '"':
            break;
        case '}':
            return json::fail(cursor_.error_at_next("expected value"));
        case json::Cursor::end:
            return json::fail(cursor_.error_at_next("EOF while parsing an object"));
        default:
            return json::fail(cursor_.error_at_next("key must be a string"));
        }
        if (auto named = read_plain_name_here(out); !named) return named;
        if (auto colon = cursor_.expect_colon(); !colon) return colon;
        auto unit = cursor_.next_token();
        if (!unit) return json::fail(std::move(unit).error());
        if (!std::holds_alternative<std::nullptr_t>(*unit))
            return at_last_byte(json::fail(invalid_type(*unit, "unit")));
        cursor_.skip_whitespace();
        if (cursor_.peek() == '}') return {};
        if (cursor_.at_end())
            return json::fail(cursor_.error_at_next("EOF while parsing an object"));
        return json::fail(cursor_.error_at_next("expected value"));
    }

    // Reads an object or array whose opening brace or bracket is the next byte. `body` reads
    // the inside and stops before the closing byte.
    template <class Body>
    Status in_object(Body body) {
        return in_container(body, '}');
    }
    template <class Body>
    Status in_array(Body body) {
        return in_container(body, ']');
    }

    template <class Body>
    Status in_container(Body& body, char closing) {
        if (depth_ == 1) return json::fail(cursor_.error_at_next("recursion limit exceeded"));
        --depth_;
        cursor_.bump();
        Status status = body();
        if (status) {
            cursor_.bump();
            ++depth_;
            return status;
        }
        if (!status.error().position) {
            // The reader's usual attempt to close: a closing byte, or in an array a comma and
            // the whitespace after it.
            cursor_.skip_whitespace();
            if (cursor_.peek() == closing) {
                cursor_.bump();
            } else if (closing == ']' && cursor_.peek() == ',') {
                cursor_.bump();
                cursor_.skip_whitespace();
            }
            status.error().position = cursor_.position_of(cursor_.offset());
        }
        return status;
    }

    Status skip_member() {
        if (auto colon = cursor_.expect_colon(); !colon) return colon;
        return json::skip_value(cursor_);
    }

    json::Result<BufferedEntry, json::Error> collect_member(std::string_view key) {
        std::string name(key); // before the value reuses the scratch buffer
        if (auto colon = cursor_.expect_colon(); !colon)
            return json::fail(std::move(colon).error());
        auto value = collect_value();
        if (!value) return json::fail(std::move(value).error());
        return BufferedEntry{std::move(name), std::move(*value)};
    }

    // Copies the next value whole; its arrays and objects take from the depth budget.
    json::Result<BufferedValue, json::Error> collect_value() {
        json::TreeBuilder<BufferedValue> builder;
        if (auto walked = json::walk_value(cursor_, builder, depth_); !walked)
            return json::fail(std::move(walked).error());
        return builder.take();
    }

    json::Error positioned_at_last_byte(json::Error error) const {
        error.position = cursor_.position_of(cursor_.offset());
        return error;
    }

    Status at_last_byte(Status status) const {
        if (!status) return json::fail(positioned_at_last_byte(std::move(status).error()));
        return status;
    }

    json::Cursor cursor_;
    std::size_t depth_ = json::nesting_budget;
};

} // namespace
} // namespace reading

json::Result<Patch, json::Error> Patch::from_json_text(std::string_view text) {
    return reading::TextReader(text).read_patch();
}

} // namespace zentrel

#pragma once

#include "buffered_value.hpp"
#include "enum_reading.hpp"
#include "layout_keys.hpp"
#include "number_conversion.hpp"

#include <json/value.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zentrel::reading {

inline std::vector<json::Member> take_entries(json::Value& value) {
    return value.as_object().take_members();
}
inline std::vector<json::Value> take_elements(json::Value& value) {
    return std::move(value.as_array());
}
inline std::vector<BufferedEntry> take_entries(BufferedValue& value) {
    return std::move(value.entries());
}
inline std::vector<BufferedValue> take_elements(BufferedValue& value) {
    return std::move(value.elements());
}

// Reads patch types from a held value, which it consumes: a parsed json::Value (the whole
// parsed-value reader) or a BufferedValue (the keys the text reader collected for a variant or
// a route's target). Entries are met in the order the node holds them. Errors carry no
// position.
template <class Node>
class NodeReader {
public:
    using Entry = typename Node::Entry;

    static Status read(Node& node, float& out) { return convert(node.token(), out); }
    static Status read(Node& node, std::uint8_t& out) { return convert(node.token(), out); }
    static Status read(Node& node, std::uint64_t& out) { return convert(node.token(), out); }
    static Status read(Node& node, bool& out) { return convert(node.token(), out); }

    static Status read(Node& node, std::string& out) {
        if (!std::holds_alternative<std::string_view>(node.token()))
            return convert(node.token(), out);
        out = std::move(node.as_string());
        return {};
    }

    template <class T>
    static Status read(Node& node, std::vector<T>& out) {
        if (!std::holds_alternative<json::ArrayBegin>(node.token()))
            return json::fail(invalid_type(node.token(), "a sequence"));
        std::vector<Node> elements = take_elements(node);
        out.reserve(elements.size());
        for (Node& element : elements) {
            if (auto status = read(element, out.emplace_back()); !status) return status;
        }
        return {};
    }

    template <class T>
    static Status read(Node& node, std::optional<T>& out) {
        if (std::holds_alternative<std::nullptr_t>(node.token())) {
            out.reset();
            return {};
        }
        return read(node, out.emplace());
    }

    template <Record R>
    static Status read(Node& node, R& out) {
        const json::Token found = node.token();
        if constexpr (Layout<R>::object_form) {
            if (std::holds_alternative<json::ObjectBegin>(found))
                return read_entries(take_entries(node), out);
        }
        if constexpr (Layout<R>::array_form) {
            if (std::holds_alternative<json::ArrayBegin>(found))
                return read_elements(take_elements(node), out, "fewer elements in array");
        }
        return json::fail(invalid_type(found, Layout<R>::expected));
    }

    template <TaggedEnum T>
    static Status read(Node& node, T& out) {
        const json::Token found = node.token();
        if (std::holds_alternative<json::ObjectBegin>(found))
            return read_tagged_entries(take_entries(node), out);
        if (std::holds_alternative<json::ArrayBegin>(found))
            return read_tagged_elements(take_elements(node), out);
        return json::fail(invalid_type(found, Tagged<T>::expected));
    }

    // A name, or an object whose one key is the name and whose value is null (or, read from
    // collected keys, an empty object).
    template <PlainEnum T>
    static Status read(Node& node, T& out) {
        const json::Token found = node.token();
        std::optional<json::Result<T, json::Error>> named;
        if (const auto* name = std::get_if<std::string_view>(&found)) {
            named = read_plain_name<T>(*name);
        } else if (std::holds_alternative<json::ObjectBegin>(found)) {
            std::vector<Entry> entries = take_entries(node);
            if (entries.size() != 1)
                return json::fail(invalid_value(found, "map with a single key"));
            named = read_plain_name<T>(entries.front().key);
            Node& unit = entries.front().value;
            const bool empty_object = Plain<T>::from_collected_keys &&
                                      std::holds_alternative<json::ObjectBegin>(unit.token()) &&
                                      take_entries(unit).empty();
            if (*named && !empty_object && !std::holds_alternative<std::nullptr_t>(unit.token()))
                return json::fail(invalid_type(unit.token(), "unit"));
        } else {
            return json::fail(invalid_type(found, "string or map"));
        }
        if (!*named) return json::fail(std::move(*named).error());
        out = **named;
        return {};
    }

    // The keys of a record or struct variant from object entries: unknown keys are skipped
    // (or handed to a route's target), a known key given twice is refused, and the first
    // required key that is absent is reported once all entries are read.
    template <class T>
    static Status read_entries(std::vector<Entry> entries, T& out) {
        std::uint32_t seen = 0;
        [[maybe_unused]] std::vector<Entry> rest;
        for (Entry& entry : entries) {
            const std::size_t position = key_position<T>(entry.key);
            if (position == key_count<T>) {
                if constexpr (CollectsRest<T>) rest.push_back(std::move(entry));
                continue;
            }
            const std::uint32_t bit = std::uint32_t{1} << position;
            if (seen & bit) return json::fail(duplicate_field(entry.key));
            seen |= bit;
            Status status;
            with_key<T>(position,
                        [&](const auto& key) { status = read(entry.value, out.*key.member); });
            if (!status) return status;
        }
        if (auto missing = check_required<T>(seen); !missing) return missing;
        if constexpr (CollectsRest<T>)
            return read_tagged_entries(std::move(rest), out.*Layout<T>::rest);
        return {};
    }

    // The keys of a record or struct variant from array elements in declaration order. Keys
    // beyond the end take their defaults unless required; extra elements are refused with
    // `too_long`, after the fields have been read.
    template <class T>
    static Status read_elements(std::vector<Node> elements, T& out, std::string_view too_long) {
        Status status;
        for_each_key<T>([&](const auto& key, std::size_t position) {
            if (!status) return;
            if (position < elements.size()) {
                status = read(elements[position], out.*key.member);
            } else if (key.required) {
                status = json::fail(invalid_length(position, length_text(key)));
            }
        });
        if (!status) return status;
        if (elements.size() > key_count<T>)
            return json::fail(invalid_length(elements.size(), too_long));
        return {};
    }

    // A tagged object's entries: the tag wherever it stands, the variant's keys from the rest.
    template <TaggedEnum T>
    static Status read_tagged_entries(std::vector<Entry> entries, T& out) {
        std::optional<std::size_t> variant;
        std::vector<Entry> rest;
        for (Entry& entry : entries) {
            if (entry.key != Tagged<T>::key) {
                rest.push_back(std::move(entry));
                continue;
            }
            if (variant) return json::fail(duplicate_field(Tagged<T>::key));
            auto tag = read_tag<T>(entry.value.token());
            if (!tag) return json::fail(std::move(tag).error());
            variant = *tag;
        }
        if (!variant) return json::fail(missing_field(Tagged<T>::key));
        return read_alternative_entries(*variant, std::move(rest), out);
    }

    // The tag-first array form: the tag, then the variant's keys in order.
    template <TaggedEnum T>
    static Status read_tagged_elements(std::vector<Node> elements, T& out) {
        if (elements.empty()) return json::fail(missing_field(Tagged<T>::key));
        auto tag = read_tag<T>(elements.front().token());
        if (!tag) return json::fail(std::move(tag).error());
        elements.erase(elements.begin());
        return read_alternative_elements(*tag, std::move(elements), out);
    }

    template <TaggedEnum T>
    static Status read_alternative_entries(std::size_t variant, std::vector<Entry> entries,
                                           T& out) {
        return with_alternative(out.value, variant, [&](auto& alternative) {
            return read_entries(std::move(entries), alternative);
        });
    }

    template <TaggedEnum T>
    static Status read_alternative_elements(std::size_t variant, std::vector<Node> elements,
                                            T& out) {
        return with_alternative(out.value, variant, [&](auto& alternative) {
            using Alternative = std::decay_t<decltype(alternative)>;
            return read_elements(std::move(elements), alternative,
                                 elements_in_sequence(key_count<Alternative>));
        });
    }
};

} // namespace zentrel::reading

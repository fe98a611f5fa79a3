#pragma once

#include "patch_layout.hpp"

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace zentrel::reading {

template <std::size_t N>
std::optional<std::size_t> find_name(const std::array<std::string_view, N>& names,
                                     std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return i;
    return std::nullopt;
}

// The variant a tag names: a string naming one of T's variants, or, where T's tag is read from
// collected keys, the variant's number.
template <TaggedEnum T>
json::Result<std::size_t, json::Error> read_tag(const json::Token& found) {
    if (const auto* name = std::get_if<std::string_view>(&found)) {
        const auto position = find_name(Tagged<T>::names, *name);
        if (!position) return json::fail(unknown_variant(*name, Tagged<T>::names));
        if constexpr (requires { Tagged<T>::variants; }) {
            return Tagged<T>::variants[*position];
        } else {
            return *position;
        }
    }
    if constexpr (Tagged<T>::from_collected_keys) {
        if (const auto* number = std::get_if<std::uint64_t>(&found)) {
            constexpr std::size_t count = std::variant_size_v<decltype(T::value)>;
            if (*number < count) return static_cast<std::size_t>(*number);
            std::string expected = "variant index 0 <= i < ";
            expected += std::to_string(count);
            return json::fail(invalid_value(found, expected));
        }
    }
    return json::fail(invalid_type(found, "variant identifier"));
}

// The value of a plain enumeration that `name` names.
template <PlainEnum T>
json::Result<T, json::Error> read_plain_name(std::string_view name) {
    const auto position = find_name(Plain<T>::names, name);
    if (!position) return json::fail(unknown_variant(name, Plain<T>::names));
    return static_cast<T>(*position);
}

// Makes alternative `index` of `variant` the held one, value-initialized, and calls f on it.
// (Built from an explicit temporary: the compiler takes a nested record with member initializers
// for not default-constructible while its enclosing record is incomplete, and keeps that view.)
template <class Variant, class F>
Status with_alternative(Variant& variant, std::size_t index, F&& f) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        Status status;
        ((index == I ? (void)(status = f(variant.template emplace<I>(
                                  std::variant_alternative_t<I, Variant>{})))
                     : void()),
         ...);
        return status;
    }
    (std::make_index_sequence<std::variant_size_v<Variant>>{});
}

} // namespace zentrel::reading

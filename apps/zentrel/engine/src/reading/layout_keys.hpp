#pragma once

#include "patch_layout.hpp"

#include <cstdint>
#include <string_view>
#include <tuple>

namespace zentrel::reading {

// The keys of a record or struct variant; none for a unit variant.
template <class T>
constexpr auto keys_of() {
    if constexpr (requires { Layout<T>::keys; }) {
        return Layout<T>::keys;
    } else {
        return std::tuple<>{};
    }
}

template <class T>
constexpr std::size_t key_count = std::tuple_size_v<decltype(keys_of<T>())>;

// Calls f(key, position) for each key of T in declaration order.
template <class T, class F>
constexpr void for_each_key(F&& f) {
    static_assert(key_count<T> <= 32, "keys seen are tracked in 32 bits");
    std::apply(
        [&f](const auto&... key) {
            std::size_t position = 0;
            (f(key, position++), ...);
        },
        keys_of<T>());
}

// The position of the key named `name`, or key_count<T> when T has no such key.
template <class T>
std::size_t key_position(std::string_view name) {
    std::size_t found = key_count<T>;
    for_each_key<T>([&](const auto& key, std::size_t position) {
        if (found == key_count<T> && key.name == name) found = position;
    });
    return found;
}

// Calls f(key) for the key at `position`.
template <class T, class F>
void with_key(std::size_t position, F&& f) {
    for_each_key<T>([&](const auto& key, std::size_t at) {
        if (at == position) f(key);
    });
}

// What an array form of the key's owner that ends before this required key expected.
template <class K>
constexpr std::string_view length_text(const K&) {
    return Layout<typename K::Owner>::length;
}

// The first required key, in declaration order, whose bit in `seen` is not set.
template <class T>
Status check_required(std::uint32_t seen) {
    Status status;
    for_each_key<T>([&](const auto& key, std::size_t position) {
        if (status && key.required && (seen & (std::uint32_t{1} << position)) == 0)
            status = json::fail(missing_field(key.name));
    });
    return status;
}

} // namespace zentrel::reading

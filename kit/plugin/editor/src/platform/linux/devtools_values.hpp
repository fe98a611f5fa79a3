#pragma once

#include <cstdint>
#include <initializer_list>
#include <json/value.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace editor::chromium {

// Reading and making the JSON values of DevTools messages, where any member may be missing.

inline const json::Value* member(const json::Value& object, std::string_view key) {
    return object.is(json::Value::Kind::Object) ? object.as_object().find(key) : nullptr;
}

inline std::string string_of(const json::Value* value) {
    return value != nullptr && value->is(json::Value::Kind::String) ? value->as_string() : "";
}

inline std::optional<std::int64_t> integer_of(const json::Value* value) {
    if (value == nullptr) return std::nullopt;
    if (value->is(json::Value::Kind::Signed)) return value->as_signed();
    if (value->is(json::Value::Kind::Unsigned) && value->as_unsigned() <= INT64_MAX) {
        return static_cast<std::int64_t>(value->as_unsigned());
    }
    return std::nullopt;
}

inline json::Object object(std::initializer_list<std::pair<const char*, json::Value>> members) {
    json::Object result;
    for (const auto& [key, value] : members)
        result.insert_or_assign(key, value);
    return result;
}

} // namespace editor::chromium

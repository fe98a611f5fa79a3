#include "buffered_value.hpp"

namespace zentrel::reading {

BufferedValue BufferedValue::from_scalar(const json::Token& token) {
    BufferedValue held;
    std::visit(
        [&held](const auto& scalar) {
            using T = std::decay_t<decltype(scalar)>;
            if constexpr (std::is_same_v<T, std::string_view>) {
                held.data_ = std::string(scalar);
            } else if constexpr (std::is_same_v<T, json::ArrayBegin>) {
                held.data_ = std::vector<BufferedValue>{};
            } else if constexpr (std::is_same_v<T, json::ObjectBegin>) {
                held.data_ = std::vector<BufferedEntry>{};
            } else {
                held.data_ = scalar;
            }
        },
        token);
    return held;
}

BufferedValue BufferedValue::from_elements(std::vector<BufferedValue> elements) {
    BufferedValue held;
    held.data_ = std::move(elements);
    return held;
}

BufferedValue BufferedValue::from_entries(std::vector<BufferedEntry> entries) {
    BufferedValue held;
    held.data_ = std::move(entries);
    return held;
}

json::Token BufferedValue::token() const {
    return std::visit(
        [](const auto& held) -> json::Token {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return std::string_view(held);
            } else if constexpr (std::is_same_v<T, std::vector<BufferedValue>>) {
                return json::ArrayBegin{};
            } else if constexpr (std::is_same_v<T, std::vector<BufferedEntry>>) {
                return json::ObjectBegin{};
            } else {
                return held;
            }
        },
        data_);
}

} // namespace zentrel::reading

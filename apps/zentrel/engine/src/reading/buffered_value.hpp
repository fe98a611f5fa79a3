#pragma once

#include <cstdint>
#include <json/token.hpp>
#include <string>
#include <variant>
#include <vector>

namespace zentrel::reading {

struct BufferedEntry;

// A held copy of a JSON value whose meaning is known only later: the keys beside a variant's
// tag, or beside a route's own keys. Objects keep their entries in input order, a repeated key
// as often as it was given; numbers keep their kind. The text reader's nesting budget bounds
// how deep one can be.
class BufferedValue {
public:
    using Entry = BufferedEntry;

    static BufferedValue from_scalar(const json::Token& token);
    static BufferedValue from_elements(std::vector<BufferedValue> elements);
    static BufferedValue from_entries(std::vector<BufferedEntry> entries);

    // A scalar whole, an array or object by its kind.
    json::Token token() const;
    std::vector<BufferedValue>& elements() { return std::get<std::vector<BufferedValue>>(data_); }
    std::vector<BufferedEntry>& entries() { return std::get<std::vector<BufferedEntry>>(data_); }

private:
    std::variant<std::nullptr_t, bool, std::uint64_t, std::int64_t, double, std::string,
                 std::vector<BufferedValue>, std::vector<BufferedEntry>>
        data_;
};

struct BufferedEntry {
    std::string key;
    BufferedValue value;
};

} // namespace zentrel::reading

#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <json/token.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace json {

class Value;
struct Member;
using Array = std::vector<Value>;

// The members of a JSON object: each key once, in ascending byte order of the keys. Whatever
// needs a whole Member (which holds a Value) is defined once Member is complete, below.
class Object {
public:
    Object();
    // Orders the members by key; of a key given more than once, the last member stays.
    explicit Object(std::vector<Member> members);
    Object(const Object& other);
    Object(Object&& other) noexcept;
    Object& operator=(const Object& other);
    Object& operator=(Object&& other) noexcept;
    ~Object();

    std::size_t size() const;
    bool empty() const;
    const Member* begin() const;
    const Member* end() const;

    // The value of `key`, or null when the object has no such key.
    const Value* find(std::string_view key) const;
    void insert_or_assign(std::string key, Value value);
    // Hands the members over in key order, leaving the object empty.
    std::vector<Member> take_members();

private:
    friend class Value;
    std::vector<Member> members_;
};

// A parsed JSON value. Numbers keep three kinds: unsigned integers (every integer from 0 up),
// signed integers (negative integers only) and doubles. Copying, comparing, writing and
// destroying a value never recurse, so a value may nest to any depth.
class Value {
public:
    // The order of the alternatives of `Token`.
    enum class Kind : std::uint8_t { Null, Bool, Unsigned, Signed, Float, String, Array, Object };
    using Entry = Member;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool boolean) : data_(boolean) {}
    // An integer of any type: unsigned when it is 0 or more, signed when negative.
    template <std::integral I>
    requires(!std::same_as<I, bool>) Value(I integer) {
        if (integer >= 0) {
            data_ = static_cast<std::uint64_t>(integer);
        } else {
            data_ = static_cast<std::int64_t>(integer);
        }
    }
    Value(double number) : data_(number) {}
    Value(std::string string) : data_(std::move(string)) {}
    Value(std::string_view string) : data_(std::string(string)) {}
    Value(const char* string) : data_(std::string(string)) {}
    Value(Array array) : data_(std::move(array)) {}
    Value(Object object) : data_(std::move(object)) {}

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool is(Kind kind) const { return this->kind() == kind; }

    bool as_bool() const { return std::get<bool>(data_); }
    std::uint64_t as_unsigned() const { return std::get<std::uint64_t>(data_); }
    std::int64_t as_signed() const { return std::get<std::int64_t>(data_); }
    double as_float() const { return std::get<double>(data_); }
    const std::string& as_string() const { return std::get<std::string>(data_); }
    std::string& as_string() { return std::get<std::string>(data_); }
    const Array& as_array() const { return std::get<Array>(data_); }
    Array& as_array() { return std::get<Array>(data_); }
    const Object& as_object() const { return std::get<Object>(data_); }
    Object& as_object() { return std::get<Object>(data_); }

    // The value as a token: a scalar whole (a string as a view into this value), an array or
    // an object by its kind alone.
    Token token() const;

    // Factories for TreeBuilder; an object's entries are ordered and made unique by key.
    static Value from_scalar(const Token& token);
    static Value from_elements(Array elements);
    static Value from_entries(std::vector<Member> entries);

    // Same kind and same content; doubles compare as numbers.
    friend bool operator==(const Value& a, const Value& b);

private:
    // Moves this value's children into `out`, leaving it an empty array or object.
    void move_children_to(std::vector<Value>& out);

    std::variant<std::nullptr_t, bool, std::uint64_t, std::int64_t, double, std::string, Array,
                 Object>
        data_;
};

struct Member {
    std::string key;
    Value value;
};

inline Object::Object() = default;
inline Object::Object(const Object& other) = default;
inline Object::Object(Object&& other) noexcept = default;
inline Object& Object::operator=(const Object& other) = default;
inline Object& Object::operator=(Object&& other) noexcept = default;
inline Object::~Object() = default;

inline std::size_t Object::size() const {
    return members_.size();
}
inline bool Object::empty() const {
    return members_.empty();
}
inline const Member* Object::begin() const {
    return members_.data();
}
inline const Member* Object::end() const {
    return members_.data() + members_.size();
}

} // namespace json

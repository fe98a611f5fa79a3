/*
 * Implements JSON values as a variant tree whose objects keep their members sorted by key, one
 * member per key. Copying, equality and destruction walk the tree with an explicit stack instead
 * of recursion, so deep nesting uses heap memory rather than call stack. token maps a value to the
 * same Token alternatives the lexer produces. The from_ helpers build values from a token, an
 * element list or a member list.
 */
#include <algorithm>
#include <json/value.hpp>
#include <utility>

namespace json {
namespace {

bool key_less(const Member& a, const Member& b) {
    return a.key < b.key;
}

} // namespace

// The sort is stable, so equal keys keep their input order and the last one is kept. For example,
// b(1), a(2), a(6) sorts to a(2), a(6), b(1) and leaves a(6), b(1).
Object::Object(std::vector<Member> members) : members_(std::move(members)) {
    std::stable_sort(members_.begin(), members_.end(), key_less);
    // Keep the last of each run of equal keys.
    auto kept = members_.begin();
    for (auto it = members_.begin(); it != members_.end(); ++it) {
        const auto next = std::next(it);
        // A member is skipped when the next one has the same key, so only the last of each run is
        // kept.
        if (next != members_.end() && next->key == it->key) continue;
        // Compacts in place: kept trails it, and the leftover tail is erased below.
        if (kept != it) *kept = std::move(*it);
        ++kept;
    }
    members_.erase(kept, members_.end());
}

const Value* Object::find(std::string_view key) const {
    // The binary search relies on the sorted, duplicate-free order kept by the constructor and
    // insert_or_assign.
    const auto it = std::lower_bound(members_.begin(), members_.end(), key,
                                     [](const Member& m, std::string_view k) { return m.key < k; });
    if (it == members_.end() || it->key != key) return nullptr;
    return &it->value;
}

void Object::insert_or_assign(std::string key, Value value) {
    const auto it =
        std::lower_bound(members_.begin(), members_.end(), key,
                         [](const Member& m, const std::string& k) { return m.key < k; });
    if (it != members_.end() && it->key == key) {
        it->value = std::move(value);
    } else {
        // Inserting at the lower bound keeps the order that find depends on.
        members_.insert(it, Member{std::move(key), std::move(value)});
    }
}

std::vector<Member> Object::take_members() {
    // Hands back the members in key order and leaves this object empty.
    return std::exchange(members_, {});
}

Value::Value(const Value& other) {
    // Each pending pair is a copied container whose children are still nulls.
    std::vector<std::pair<const Value*, Value*>> pending{{&other, this}};
    while (!pending.empty()) {
        const Value* const from = pending.back().first;
        Value* const to = pending.back().second;
        pending.pop_back();
        if (const auto* array = std::get_if<Array>(&from->data_)) {
            // Children start as default values and are filled from the stack later, so the copy
            // gets its shape before its contents.
            Array& copy = to->data_.emplace<Array>(array->size());
            for (std::size_t i = 0; i < array->size(); ++i)
                pending.emplace_back(&(*array)[i], &copy[i]);
        } else if (const auto* object = std::get_if<Object>(&from->data_)) {
            Object& copy = to->data_.emplace<Object>();
            // Keys are copied in order, so the copy is already sorted without sorting again. Each
            // value is filled in later from the stack.
            copy.members_.reserve(object->size());
            for (const Member& member : *object)
                copy.members_.push_back(Member{member.key, {}});
            for (std::size_t i = 0; i < object->size(); ++i)
                pending.emplace_back(&object->members_[i].value, &copy.members_[i].value);
        } else {
            // Scalars are assigned directly. The constexpr filter only lets the visit compile,
            // since containers were handled above.
            std::visit(
                [to](const auto& scalar) {
                    using T = std::decay_t<decltype(scalar)>;
                    if constexpr (!std::is_same_v<T, Array> && !std::is_same_v<T, Object>)
                        to->data_ = scalar;
                },
                from->data_);
        }
    }
}

Value::Value(Value&& other) noexcept = default;

Value& Value::operator=(const Value& other) {
    // Copies into a temporary and then moves it in. The old tree is freed by the iterative
    // destructor, and self-assignment does nothing.
    if (this != &other) *this = Value(other);
    return *this;
}

Value& Value::operator=(Value&& other) noexcept = default;

Value::~Value() {
    // Take the tree apart level by level, so that no destructor ever meets a grandchild.
    std::vector<Value> pending;
    move_children_to(pending);
    while (!pending.empty()) {
        // The child is moved out before move_children_to pushes onto pending, since that push may
        // reallocate the vector and must not happen while the child lives inside it.
        Value child = std::move(pending.back());
        pending.pop_back();
        child.move_children_to(pending);
    }
}

// Moves out only direct children and leaves the container empty but of the same kind.
void Value::move_children_to(std::vector<Value>& out) {
    if (auto* array = std::get_if<Array>(&data_)) {
        for (Value& element : *array)
            out.push_back(std::move(element));
        array->clear();
    } else if (auto* object = std::get_if<Object>(&data_)) {
        for (Member& member : object->members_)
            out.push_back(std::move(member.value));
        object->members_.clear();
    }
}

Token Value::token() const {
    switch (kind()) {
    case Kind::Null:
        return Token{nullptr};
    case Kind::Bool:
        return Token{as_bool()};
    case Kind::Unsigned:
        return Token{as_unsigned()};
    case Kind::Signed:
        return Token{as_signed()};
    case Kind::Float:
        return Token{as_float()};
    case Kind::String:
        // The string token views the value's own string, so it lasts only as long as the value.
        return Token{std::string_view(as_string())};
    case Kind::Array:
        return Token{ArrayBegin{}};
    case Kind::Object:
        break;
    }
    return Token{ObjectBegin{}};
}

Value Value::from_scalar(const Token& token) {
    return std::visit(
        [](const auto& scalar) -> Value {
            using T = std::decay_t<decltype(scalar)>;
            if constexpr (std::is_same_v<T, ArrayBegin>) {
                return Array{};
            } else if constexpr (std::is_same_v<T, ObjectBegin>) {
                return Object{};
            } else {
                return Value(scalar);
            }
        },
        token);
}

Value Value::from_elements(Array elements) {
    return Value(std::move(elements));
}

Value Value::from_entries(std::vector<Member> entries) {
    return Object(std::move(entries));
}

// Compares pairs taken from an explicit stack. Kinds are checked first, so as_array and as_object
// on y always meet the matching kind.
bool operator==(const Value& a, const Value& b) {
    std::vector<std::pair<const Value*, const Value*>> pending{{&a, &b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (x->kind() != y->kind()) return false;
        if (const auto* array = std::get_if<Array>(&x->data_)) {
            const Array& other = y->as_array();
            if (array->size() != other.size()) return false;
            for (std::size_t i = 0; i < array->size(); ++i)
                pending.emplace_back(&(*array)[i], &other[i]);
        } else if (const auto* object = std::get_if<Object>(&x->data_)) {
            const Object& other = y->as_object();
            if (object->size() != other.size()) return false;
            // Both objects are sorted and free of duplicates, so comparing members at equal
            // indexes is enough, and key order in the source text does not matter.
            for (std::size_t i = 0; i < object->size(); ++i) {
                const Member& m = object->begin()[i];
                const Member& n = other.begin()[i];
                if (m.key != n.key) return false;
                pending.emplace_back(&m.value, &n.value);
            }
        } else if (x->token() != y->token()) {
            return false;
        }
    }
    return true;
}

} // namespace json

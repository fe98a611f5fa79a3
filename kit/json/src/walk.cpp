/*
 * Walks one JSON value token by token without recursion, reporting scalars, openings, keys and
 * closings to a Sink. A vector of flags records whether each open level is an object or an array.
 * The depth budget drops by one per open level and fails when it would reach zero, so a budget of
 * 128 admits 127 levels. skip_value runs the same walk with a sink that ignores everything and the
 * largest budget.
 */
#include <json/walk.hpp>
#include <limits>
#include <vector>

namespace json {

Result<void, Error> walk_value(Cursor& cursor, Sink& sink, std::size_t depth_budget) {
    std::vector<bool> open_objects; // per open level: an object (true) or an array
    for (;;) {
        auto token = cursor.next_token();
        if (!token) return fail(std::move(token).error());
        const bool is_array = std::holds_alternative<ArrayBegin>(*token);
        const bool opens = is_array || std::holds_alternative<ObjectBegin>(*token);
        // The opening bracket is consumed only after the depth check, so a depth error points at
        // that bracket.
        if (opens) {
            if (depth_budget == 1) return fail(cursor.error_at_next("recursion limit exceeded"));
            --depth_budget;
            cursor.bump();
            open_objects.push_back(!is_array);
        }
        sink.token(*token);

        // Find where the next value starts, closing the arrays and objects that end first.
        bool first = opens;
        for (;;) {
            // Once no level is open the value is complete, and the cursor stands right after it.
            if (open_objects.empty()) return {};
            if (open_objects.back()) {
                auto key = cursor.next_key(first);
                if (!key) return fail(std::move(key).error());
                if (*key) {
                    sink.key(**key);
                    if (auto colon = cursor.expect_colon(); !colon)
                        return fail(std::move(colon).error());
                    break;
                }
            } else {
                auto more = cursor.more_elements(first);
                if (!more) return fail(std::move(more).error());
                if (*more) break;
            }
            // Neither a key nor another element follows, so the closing bracket is consumed and
            // the level popped, which returns its budget. The loop then looks at the parent.
            cursor.bump();
            open_objects.pop_back();
            ++depth_budget;
            sink.end();
            first = false;
        }
    }
}

namespace {

class Discard final : public Sink {
public:
    void token(const Token&) override {}
    void key(std::string_view) override {}
    void end() override {}
};

} // namespace

Result<void, Error> skip_value(Cursor& cursor) {
    Discard discard;
    // With the largest budget, nesting is bounded in practice only by the memory for the flag
    // vector.
    return walk_value(cursor, discard, std::numeric_limits<std::size_t>::max());
}

} // namespace json

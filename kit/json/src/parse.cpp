/*
 * Parses a whole text into a Value tree. It walks one value into a TreeBuilder under the given
 * nesting limit, then refuses anything but whitespace after it.
 */
#include <json/parse.hpp>
#include <json/tree_builder.hpp>

namespace json {

Result<Value, Error> parse(std::string_view text, std::size_t nesting) {
    Cursor cursor(text);
    TreeBuilder<Value> builder;
    if (auto walked = walk_value(cursor, builder, nesting); !walked)
        return fail(std::move(walked).error());
    cursor.skip_whitespace();
    if (!cursor.at_end()) return fail(cursor.error_at_next("trailing characters"));
    return builder.take();
}

} // namespace json

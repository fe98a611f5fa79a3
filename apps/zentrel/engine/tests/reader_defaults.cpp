// Writes, as JSON, what the patch reader makes of records that leave out every key they may:
// each record given, and every field as the reader filled it, written back under the reader's
// own key names. The editor page fills missing keys with the same values; its test compares
// them against this table (web/src/lib/patch/readerDefaults.json), and a CTest test compares
// that file against this program's output, so neither side can drift from the other.

#include "reading/patch_layout.hpp"

#include <cstdio>
#include <json/parse.hpp>
#include <json/write.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace {

using namespace zentrel;
using namespace zentrel::reading;

template <class T>
json::Value write_value(const T& value);

// A record's or a variant's keys, by the layout the reader reads them with.
template <class T>
void write_keys(const T& record, json::Object& out) {
    std::apply(
        [&](const auto&... key) {
            (out.insert_or_assign(std::string(key.name), write_value(record.*(key.member))), ...);
        },
        Layout<T>::keys);
}

template <class Alternative>
void write_variant_keys(const Alternative& alternative, json::Object& out) {
    if constexpr (requires { Layout<Alternative>::keys; }) write_keys(alternative, out);
}

// The first name the reader takes for the variant at `index` (aliases come after it).
template <class T>
std::string_view variant_name(std::size_t index) {
    if constexpr (requires { Tagged<T>::variants; }) {
        for (std::size_t i = 0; i < Tagged<T>::names.size(); ++i) {
            if (Tagged<T>::variants[i] == index) return Tagged<T>::names[i];
        }
    }
    return Tagged<T>::names[index];
}

// A tagged enumeration's object form, or (for a route's target) its keys alone.
template <class T>
void write_tagged(const T& value, json::Object& out) {
    out.insert_or_assign(std::string(Tagged<T>::key), json::Value(variant_name<T>(value.value.index())));
    std::visit([&](const auto& alternative) { write_variant_keys(alternative, out); },
               value.value);
}

template <class T>
json::Value write_value(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
        return json::Value(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return json::Value(static_cast<double>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return json::Value(value);
    } else if constexpr (std::is_same_v<T, Volts>) {
        return json::Value(json::Array{write_value(value.low), write_value(value.high)});
    } else if constexpr (PlainEnum<T>) {
        return json::Value(Plain<T>::names[static_cast<std::size_t>(value)]);
    } else if constexpr (TaggedEnum<T>) {
        json::Object out;
        write_tagged(value, out);
        return json::Value(std::move(out));
    } else if constexpr (Record<T>) {
        json::Object out;
        write_keys(value, out);
        if constexpr (CollectsRest<T>) write_tagged(value.*(Layout<T>::rest), out);
        return json::Value(std::move(out));
    } else if constexpr (requires { value.has_value(); }) {
        return value ? write_value(*value) : json::Value(nullptr);
    } else {
        json::Array out;
        for (const auto& item : value) out.push_back(write_value(item));
        return json::Value(std::move(out));
    }
}

// Each record of the patch model with only its required keys, and each shape with keys of its
// own without them.
constexpr const char* minimal_patches[] = {
    R"({"sources": [], "outputs": []})",
    R"({"sources": [{"shape": {"kind": "sine"}, "rate": {"mode": "free", "hz": 1}},
                    {"shape": {"kind": "field"}, "rate": {"mode": "sync", "beats": 1}},
                    {"shape": {"kind": "cvIn"}, "rate": {"mode": "free", "hz": 1}}],
        "routes": [{"from": 0, "to": "output", "index": 0, "amount": 1},
                   {"from": 0, "to": "source", "index": 1, "param": "depth", "amount": 1}],
        "outputs": [{"cc": 7}, {"cc": 7, "quantize": {"scale": "major"}},
                    {"cc": 7, "quantize": {"scale": "scala", "tuning": {"cents": [1200]}}}]})",
};

} // namespace

int main() {
    std::string table = "[";
    for (const char* text : minimal_patches) {
        auto given = json::parse(text);
        auto read = Patch::from_json_text(text);
        if (!given || !read) {
            std::fprintf(stderr, "The reader refused a minimal patch: %s\n", text);
            return 1;
        }
        json::Object row;
        row.insert_or_assign("given", *given);
        row.insert_or_assign("read", write_value(*read));
        table += (table.size() > 1 ? ",\n" : "\n") + json::write(json::Value(std::move(row)));
    }
    std::printf("%s\n]\n", table.c_str());
    return 0;
}

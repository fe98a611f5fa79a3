#include "unicode/lower_case.hpp"

#include "unicode/unicode_tables.hpp"

#include <algorithm>
#include <cstddef>
#include <text/utf8.hpp>
#include <vector>

namespace core::unicode {

using ::text::append_utf8;
using ::text::code_points_of;
namespace {

constexpr char32_t capital_sigma = 0x03A3;
constexpr char32_t final_sigma = 0x03C2;

bool in_ranges(std::span<const CodePointRange> ranges, char32_t code) {
    const auto after = std::upper_bound(
        ranges.begin(), ranges.end(), code,
        [](char32_t value, const CodePointRange& range) { return value < range.first; });
    return after != ranges.begin() && code <= std::prev(after)->last;
}

bool is_cased(char32_t code) {
    return in_ranges(cased_ranges, code);
}
bool is_case_ignorable(char32_t code) {
    return in_ranges(case_ignorable_ranges, code);
}

// Whether, skipping case-ignorable characters from `from` onwards in the direction `step`, the
// first other character is cased.
bool cased_beyond_ignorables(const std::vector<char32_t>& codes, std::ptrdiff_t from,
                             std::ptrdiff_t step) {
    const auto size = static_cast<std::ptrdiff_t>(codes.size());
    for (std::ptrdiff_t at = from; at >= 0 && at < size; at += step) {
        if (!is_case_ignorable(codes[static_cast<std::size_t>(at)])) {
            return is_cased(codes[static_cast<std::size_t>(at)]);
        }
    }
    return false;
}

// A capital sigma is word-final when a cased letter comes before it and none after it,
// case-ignorable characters (apostrophes, combining marks, ...) aside.
bool is_word_final(const std::vector<char32_t>& codes, std::size_t at) {
    const auto position = static_cast<std::ptrdiff_t>(at);
    return cased_beyond_ignorables(codes, position - 1, -1) &&
           !cased_beyond_ignorables(codes, position + 1, 1);
}

void append_lower_case(std::string& out, char32_t code) {
    const auto found = std::lower_bound(
        lower_case_mappings.begin(), lower_case_mappings.end(), code,
        [](const LowerCaseMapping& mapping, char32_t value) { return mapping.code < value; });
    if (found == lower_case_mappings.end() || found->code != code) {
        append_utf8(out, code);
        return;
    }
    append_utf8(out, found->first);
    if (found->second != 0) append_utf8(out, found->second);
}

} // namespace

std::string to_lower_case(std::string_view text) {
    const std::vector<char32_t> codes = code_points_of(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < codes.size(); ++at) {
        if (codes[at] == capital_sigma && is_word_final(codes, at)) {
            append_utf8(out, final_sigma);
        } else {
            append_lower_case(out, codes[at]);
        }
    }
    return out;
}

} // namespace core::unicode

#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace editor {

// One entry of a constant tree of files compiled into the plug-in: a directory with its
// entries, or a file with its bytes. Every entry carries its full path relative to the root,
// with "/" between components.
struct AssetEntry {
    enum class Kind : std::uint8_t { directory, file };
    Kind kind = Kind::file;
    std::string_view path;
    std::span<const AssetEntry> entries;     // a directory's, in order
    std::span<const unsigned char> contents; // a file's
};

// The root of a tree: a directory with the empty path.
using AssetTree = AssetEntry;

// The first entry, depth first in entry order, whose path equals `path` component by
// component. "/" and "\" both separate components; empty and "." components don't count;
// ".." is a component like any other and is never resolved. Case-sensitive. Null when none.
const AssetEntry* find_asset(const AssetEntry& directory, std::string_view path);

} // namespace editor

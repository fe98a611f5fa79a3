#pragma once

#include <core/fallible.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace core::platform {

// The file-system calls of the preset library. Paths are UTF-8 text; on Windows they become
// wide-character paths at the system boundary.

enum class OsErrorKind { Other, AlreadyExists, NotFound };

struct OsError {
    int code;
    OsErrorKind kind;
};

template <class T>
using OsResult = json::Result<T, OsError>;

// The separators this system accepts in a path, the one it prefers first.
extern const std::string_view path_separators;

std::string join_path(std::string_view folder, std::string_view name);

struct Metadata {
    bool is_folder;
};

// Creates one folder; its parent must exist.
OsResult<Done> make_folder(const std::string& path);
// Creates a folder and every missing folder above it; an existing folder is fine.
OsResult<Done> create_folder_with_parents(const std::string& path);
// The names of a folder's entries, without "." and "..". On Windows a name that is not valid
// UTF-16 has U+FFFD in place of each bad unit; on Linux names are the bytes as stored.
OsResult<std::vector<std::string>> list_folder(const std::string& path);
OsResult<std::string> read_file(const std::string& path);
// Creates a file that must not exist yet, writes all of `bytes` and flushes them to the disk.
// A failure after the file was created removes it again.
OsResult<Done> write_new_file(const std::string& path, std::string_view bytes);
OsResult<Done> delete_file(const std::string& path);
// What the path leads to, following links.
OsResult<Metadata> metadata(const std::string& path);
// Renames an entry within its folder; fails if the new name is taken.
OsResult<Done> rename_entry(const std::string& from, const std::string& to);
// Renames an entry within its folder, replacing what the new name held, in one step.
OsResult<Done> replace_entry(const std::string& from, const std::string& to);

} // namespace core::platform

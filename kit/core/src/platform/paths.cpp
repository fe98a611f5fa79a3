#include "platform/files.hpp"

namespace core::platform {

std::string join_path(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path_separators.find(path.back()) == std::string_view::npos) {
        path += path_separators.front();
    }
    path += name;
    return path;
}

OsResult<Done> create_folder_with_parents(const std::string& path) {
    auto made = make_folder(path);
    if (made.ok()) return Done{};
    if (made.error().kind == OsErrorKind::NotFound) {
        const auto parent_end = path.find_last_of(path_separators);
        if (parent_end == std::string::npos || parent_end == 0) return made;
        auto parent = create_folder_with_parents(path.substr(0, parent_end));
        if (!parent.ok()) return parent;
        made = make_folder(path);
        if (made.ok()) return Done{};
    }
    // Another process may have made it in the meantime; what counts is that a folder is there.
    const auto found = metadata(path);
    if (found.ok() && found->is_folder) return Done{};
    return made;
}

} // namespace core::platform

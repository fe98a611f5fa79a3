#include "editor/asset_tree.hpp"

#include <cstddef>

namespace editor {

namespace {

// Walks the components of a path that count: "/" and "\" separate, empty and "." are skipped.
class Components {
public:
    explicit Components(std::string_view path) : rest_(path) { skip(); }

    bool done() const { return rest_.empty(); }

    std::string_view next() {
        const std::size_t end = rest_.find_first_of("/\\");
        const std::string_view component = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end);
        skip();
        return component;
    }

private:
    void skip() {
        while (!rest_.empty()) {
            const std::size_t end = rest_.find_first_of("/\\");
            const std::string_view component = rest_.substr(0, end);
            if (!component.empty() && component != ".") return;
            rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        }
    }

    std::string_view rest_;
};

bool same_path(std::string_view a, std::string_view b) {
    Components left(a);
    Components right(b);
    while (!left.done() && !right.done()) {
        if (left.next() != right.next()) return false;
    }
    return left.done() && right.done();
}

} // namespace

const AssetEntry* find_asset(const AssetEntry& directory, std::string_view path) {
    for (const AssetEntry& entry : directory.entries) {
        if (same_path(entry.path, path)) return &entry;
        if (entry.kind == AssetEntry::Kind::directory) {
            if (const AssetEntry* found = find_asset(entry, path)) return found;
        }
    }
    return nullptr;
}

} // namespace editor

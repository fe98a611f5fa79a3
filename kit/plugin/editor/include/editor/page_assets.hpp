#pragma once

#include "editor/asset_tree.hpp"

namespace editor {

// The editor page's files, built from web/ and compiled in by the build: the directory
// "assets" with the page's hashed script bundle and style sheet, then "index.html".
extern const AssetTree page_assets;

} // namespace editor

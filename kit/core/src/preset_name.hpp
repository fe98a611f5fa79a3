#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {

// Why a preset can't take a name, as the text the page shows, or nothing for a usable name. The
// preset folder may be shared with Windows machines, so every system refuses what Windows can't
// store as a file name: the name must be the same preset everywhere.
std::optional<std::string> preset_name_refusal(std::string_view name, std::string_view extension);

} // namespace core

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {

// Whether a name is looked up among the presets there are, or given to a preset being written
// or renamed.
enum class PresetNameUse { Existing, New };

// Why a preset name can't be used, as the text the page shows, or nothing for a usable name. The
// preset folder may be shared with Windows machines, so every system refuses what no Windows
// file can be named. A new name must also not end in a dot, as Windows asks of file names, nor
// hold the direction controls that make it show as another name; a preset an earlier version
// saved under such a name can still be read, renamed and deleted.
std::optional<std::string> preset_name_refusal(std::string_view name, std::string_view extension,
                                               PresetNameUse use);

} // namespace core

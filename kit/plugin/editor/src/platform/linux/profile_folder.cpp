#include "profile_folder.hpp"

#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

namespace editor::chromium {

std::optional<ProfileFolder>
ProfileFolder::make(const std::optional<std::filesystem::path>& given) {
    std::error_code error;
    if (given) {
        std::filesystem::create_directories(*given, error);
        if (error) return std::nullopt;
        return ProfileFolder(*given, false);
    }
    std::string pattern = (std::filesystem::temp_directory_path(error) / "zentrel-webview-XXXXXX");
    if (error || ::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    return ProfileFolder(std::move(pattern), true);
}

ProfileFolder::ProfileFolder(ProfileFolder&& other) noexcept
    : path_(std::move(other.path_)), temporary_(std::exchange(other.temporary_, false)) {}

ProfileFolder::~ProfileFolder() {
    if (!temporary_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace editor::chromium

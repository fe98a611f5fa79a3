#include "profile_folder.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

namespace editor::chromium {

namespace {

// While a browser runs on a user-data folder it keeps there a link "SingletonLock" to
// "<host>-<pid>". A second browser started on the same folder hands its page to the first and
// ends, so a second editor open at the same time could not start at all.
bool held_by_running_browser(const std::filesystem::path& folder) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(folder / "SingletonLock", error);
    const auto dash = target.rfind('-');
    if (error || dash == std::string::npos) return false;
    const long pid = std::strtol(target.c_str() + dash + 1, nullptr, 10);
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

} // namespace

std::optional<ProfileFolder>
ProfileFolder::make(const std::optional<std::filesystem::path>& given) {
    std::error_code error;
    // A folder another editor's browser holds leaves this one a temporary folder of its own.
    if (given && !held_by_running_browser(*given)) {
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

#include "profile_folder.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace editor::chromium {

namespace {

constexpr std::string_view temporary_prefix = "zentrel-webview-";
// The file in a temporary folder that its owner holds an exclusive lock on. The system lets go
// of the lock when the owner ends, however it ends, and in every process namespace.
constexpr char owner_file[] = "owner";
constexpr char owner_file_being_made[] = "owner.new";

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

// Locks the owner file of a new folder. It is locked under another name first and renamed, so a
// folder's "owner" is never seen unlocked while its owner lives.
UniqueFd lock_as_owner(const std::filesystem::path& folder) {
    const std::string being_made = folder / owner_file_being_made;
    UniqueFd file(::open(being_made.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!file || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) return UniqueFd();
    if (::rename(being_made.c_str(), (folder / owner_file).c_str()) != 0) return UniqueFd();
    return file;
}

// A folder of ours whose owner has ended: named so, a real folder of this user, and its owner
// file can be locked. The lock is held until the folder is gone, so no other editor removing
// abandoned folders at the same time takes it for its own.
void remove_if_abandoned(const std::filesystem::directory_entry& entry) {
    if (!entry.path().filename().string().starts_with(temporary_prefix)) return;
    struct stat status {};
    if (::lstat(entry.path().c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid()) {
        return;
    }
    const UniqueFd owner(
        ::open((entry.path() / owner_file).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!owner || ::flock(owner.get(), LOCK_EX | LOCK_NB) != 0) return;
    std::error_code ignored;
    std::filesystem::remove_all(entry.path(), ignored);
}

} // namespace

void remove_abandoned_profile_folders() {
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) return;
    std::filesystem::directory_iterator entries(temporary, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error))
        remove_if_abandoned(*entries);
}

std::optional<ProfileFolder>
ProfileFolder::make(const std::optional<std::filesystem::path>& given) {
    remove_abandoned_profile_folders();
    std::error_code error;
    // A folder another editor's browser holds leaves this one a temporary folder of its own.
    if (given && !held_by_running_browser(*given)) {
        std::filesystem::create_directories(*given, error);
        if (error) return std::nullopt;
        return ProfileFolder(*given, UniqueFd());
    }
    std::string pattern =
        std::filesystem::temp_directory_path(error) / (std::string(temporary_prefix) + "XXXXXX");
    if (error || ::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    UniqueFd owner_lock = lock_as_owner(pattern);
    if (!owner_lock) {
        std::filesystem::remove_all(pattern, error);
        return std::nullopt;
    }
    return ProfileFolder(std::move(pattern), std::move(owner_lock));
}

ProfileFolder::ProfileFolder(ProfileFolder&& other) noexcept
    : path_(std::move(other.path_)), owner_lock_(std::move(other.owner_lock_)) {}

ProfileFolder::~ProfileFolder() {
    if (!owner_lock_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace editor::chromium

#pragma once

#include "unique_fd.hpp"

#include <filesystem>
#include <optional>

namespace editor::chromium {

// The browser's user-data folder: a given folder, made when missing and kept; or, without one
// or while a running browser holds the given one, a new temporary folder removed with its owner.
// A temporary folder holds a file its owner keeps locked while it lives, so that the folders of
// hosts that were killed are found and removed when the next editor starts.
class ProfileFolder {
public:
    static std::optional<ProfileFolder> make(const std::optional<std::filesystem::path>& given);

    ProfileFolder(ProfileFolder&& other) noexcept;
    ProfileFolder& operator=(ProfileFolder&&) = delete;
    ProfileFolder(const ProfileFolder&) = delete;
    ~ProfileFolder();

    const std::filesystem::path& path() const { return path_; }

private:
    ProfileFolder(std::filesystem::path path, UniqueFd owner_lock)
        : path_(std::move(path)), owner_lock_(std::move(owner_lock)) {}

    std::filesystem::path path_;
    // Open while this process owns a temporary folder; closed for a given one.
    UniqueFd owner_lock_;
};

// Removes the temporary folders of owners that have ended (a host killed while its editor was
// open), leaving those of running editors and anything this plug-in did not make.
void remove_abandoned_profile_folders();

} // namespace editor::chromium

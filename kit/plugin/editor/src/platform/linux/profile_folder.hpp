#pragma once

#include <filesystem>
#include <optional>

namespace editor::chromium {

// The browser's user-data folder: a given folder, made when missing and kept; or, without one
// or while a running browser holds the given one, a new temporary folder removed with its owner.
class ProfileFolder {
public:
    static std::optional<ProfileFolder> make(const std::optional<std::filesystem::path>& given);

    ProfileFolder(ProfileFolder&& other) noexcept;
    ProfileFolder& operator=(ProfileFolder&&) = delete;
    ProfileFolder(const ProfileFolder&) = delete;
    ~ProfileFolder();

    const std::filesystem::path& path() const { return path_; }

private:
    ProfileFolder(std::filesystem::path path, bool temporary)
        : path_(std::move(path)), temporary_(temporary) {}

    std::filesystem::path path_;
    bool temporary_;
};

} // namespace editor::chromium

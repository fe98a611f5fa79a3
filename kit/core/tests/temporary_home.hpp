#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace core::testing {

// A path from UTF-8 text (std::filesystem reads plain strings in the system's code page on
// Windows).
std::filesystem::path utf8_path(std::string_view text);
std::string utf8_text(const std::filesystem::path& path);

// A fresh temporary folder, with a non-ASCII name, made the USERPROFILE of this process (or the
// value of another variable that names a folder, such as LOCALAPPDATA) for the object's
// lifetime; the folder goes and the variable's previous value comes back afterwards.
class TemporaryHome {
public:
    explicit TemporaryHome(const char* variable = "USERPROFILE");
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;
    ~TemporaryHome();

    const std::filesystem::path& path() const { return path_; }
    // Where the presets of "Korvane Zentrel" belong under this home.
    std::filesystem::path presets_folder() const;

private:
    const char* variable_;
    std::filesystem::path path_;
    std::optional<std::string> previous_;
};

// Files in a test's folder, read and written with the standard library rather than the code
// under test.
void write_file(const std::filesystem::path& path, std::string_view bytes);
std::string read_file(const std::filesystem::path& path);

} // namespace core::testing

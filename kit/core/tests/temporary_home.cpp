#include "temporary_home.hpp"

#include "test_environment.hpp"

#include <atomic>
#include <chrono>
#include <core/platform/environment.hpp>
#include <fstream>
#include <iterator>
#include <sstream>

namespace core::testing {

std::filesystem::path utf8_path(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string utf8_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

TemporaryHome::TemporaryHome(const char* variable)
    : variable_(variable), previous_(platform::environment_variable(variable)) {
    static std::atomic<int> count{0};
    std::ostringstream name;
    name << "kv-home-\xCE\x94-" << std::chrono::steady_clock::now().time_since_epoch().count()
         << "-" << count++;
    path_ = std::filesystem::temp_directory_path() / utf8_path(name.str());
    std::filesystem::create_directories(path_);
    set_environment_variable(variable_, utf8_text(path_));
}

TemporaryHome::~TemporaryHome() {
    set_environment_variable(variable_, previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TemporaryHome::presets_folder() const {
    return path_ / "Documents" / "Korvane Zentrel" / "Presets";
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace core::testing

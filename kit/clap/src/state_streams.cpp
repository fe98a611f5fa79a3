#include "clap/binding/state_streams.hpp"

#include <cstdint>

namespace clap {

bool write_all(const clap_ostream& stream, std::string_view bytes) {
    while (!bytes.empty()) {
        const std::int64_t taken = stream.write(&stream, bytes.data(), bytes.size());
        if (taken <= 0 || static_cast<std::uint64_t>(taken) > bytes.size()) return false;
        bytes.remove_prefix(static_cast<std::size_t>(taken));
    }
    return true;
}

std::optional<std::string> read_all(const clap_istream& stream) {
    constexpr std::size_t chunk = 16 * 1024;
    std::string bytes;
    for (;;) {
        const std::size_t filled = bytes.size();
        bytes.resize(filled + chunk);
        const std::int64_t count = stream.read(&stream, bytes.data() + filled, chunk);
        if (count < 0 || static_cast<std::uint64_t>(count) > chunk) return std::nullopt;
        bytes.resize(filled + static_cast<std::size_t>(count));
        if (count == 0) return bytes;
    }
}

} // namespace clap

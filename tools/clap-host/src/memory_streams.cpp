#include "host_tool/memory_streams.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace host_tool {

MemoryInput::MemoryInput(std::string bytes) : bytes_(std::move(bytes)) {
    record_.ctx = this;
    record_.read = [](const clap_istream* stream, void* buffer, std::uint64_t size) {
        if (buffer == nullptr) return std::int64_t{-1};
        auto& self = *static_cast<MemoryInput*>(stream->ctx);
        const std::size_t count = static_cast<std::size_t>(
            std::min<std::uint64_t>(size, self.bytes_.size() - self.position_));
        std::memcpy(buffer, self.bytes_.data() + self.position_, count);
        self.position_ += count;
        return static_cast<std::int64_t>(count);
    };
}

} // namespace host_tool

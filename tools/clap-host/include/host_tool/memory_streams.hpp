#pragma once

#include <clap/stream.h>
#include <cstddef>
#include <string>

namespace host_tool {

// A state stream that reads from bytes held in memory.
class MemoryInput {
public:
    explicit MemoryInput(std::string bytes);
    MemoryInput(const MemoryInput&) = delete;
    MemoryInput& operator=(const MemoryInput&) = delete;

    const clap_istream* record() const { return &record_; }

private:
    clap_istream record_;
    std::string bytes_;
    std::size_t position_ = 0;
};

} // namespace host_tool

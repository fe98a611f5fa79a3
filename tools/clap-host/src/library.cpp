#include "host_tool/library.hpp"

#include <utility>

namespace host_tool {

// Opening, symbols and closing are per platform (library_posix.cpp, library_windows.cpp).

Library::Library(Library&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

Library& Library::operator=(Library&& other) noexcept {
    if (this != &other) {
        close(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

Library::~Library() {
    close(handle_);
}

} // namespace host_tool

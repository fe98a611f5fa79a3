#pragma once

#include <json/result.hpp>
#include <string>

namespace host_tool {

// A shared library loaded by path (UTF-8), unloaded when the last owner goes.
class Library {
public:
    static json::Result<Library, std::string> open(const std::string& path);

    Library(Library&& other) noexcept;
    Library& operator=(Library&& other) noexcept;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library();

    // The address of an exported symbol, or null.
    void* symbol(const char* name) const;

private:
    explicit Library(void* handle) : handle_(handle) {}
    static void close(void* handle);

    void* handle_;
};

} // namespace host_tool

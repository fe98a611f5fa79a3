#include "host_tool/library.hpp"

#include <text/wide.hpp>
#include <windows.h>

namespace host_tool {

json::Result<Library, std::string> Library::open(const std::string& path) {
    HMODULE handle = LoadLibraryW(text::to_wide(path).c_str());
    if (handle == nullptr) {
        return json::fail("Couldn't load " + path + " (os error " + std::to_string(GetLastError()) +
                          ")");
    }
    return Library(reinterpret_cast<void*>(handle));
}

void* Library::symbol(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

void Library::close(void* handle) {
    if (handle != nullptr) FreeLibrary(static_cast<HMODULE>(handle));
}

} // namespace host_tool

#include "host_tool/library.hpp"

#include <dlfcn.h>

namespace host_tool {

json::Result<Library, std::string> Library::open(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return json::fail("Couldn't load " + path + ": " + dlerror());
    return Library(handle);
}

void* Library::symbol(const char* name) const {
    return dlsym(handle_, name);
}

void Library::close(void* handle) {
    if (handle != nullptr) dlclose(handle);
}

} // namespace host_tool

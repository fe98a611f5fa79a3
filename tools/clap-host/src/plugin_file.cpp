#include "host_tool/plugin_file.hpp"

#include <utility>

namespace host_tool {

json::Result<PluginFile, std::string> PluginFile::open(const std::string& path) {
    auto library = Library::open(path);
    if (!library) return json::fail(std::move(library).error());
    const auto* entry = static_cast<const clap_plugin_entry*>(library->symbol("clap_entry"));
    if (entry == nullptr) return json::fail(path + " exports no clap_entry");
    if (entry->clap_version.major < 1 || entry->init == nullptr || entry->deinit == nullptr ||
        entry->get_factory == nullptr) {
        return json::fail(path + " has an entry this host can't use");
    }
    if (!entry->init(path.c_str())) return json::fail(path + ": the entry's init failed");
    return PluginFile(std::move(library).value(), entry);
}

PluginFile::PluginFile(PluginFile&& other) noexcept
    : library_(std::move(other.library_)), entry_(std::exchange(other.entry_, nullptr)) {}

PluginFile::~PluginFile() {
    if (entry_ != nullptr) entry_->deinit();
}

const clap_plugin_factory* PluginFile::plugin_factory() const {
    return static_cast<const clap_plugin_factory*>(entry_->get_factory(CLAP_PLUGIN_FACTORY_ID));
}

json::Result<PluginHandle, std::string> PluginHandle::create(const PluginFile& file,
                                                             const clap_host* host) {
    const clap_plugin_factory* factory = file.plugin_factory();
    if (factory == nullptr) return json::fail(std::string("The file offers no plug-in factory"));
    const clap_plugin_descriptor* descriptor = factory->get_plugin_count(factory) > 0
                                                   ? factory->get_plugin_descriptor(factory, 0)
                                                   : nullptr;
    if (descriptor == nullptr) return json::fail(std::string("The file describes no plug-in"));
    const clap_plugin* plugin = factory->create_plugin(factory, host, descriptor->id);
    if (plugin == nullptr) {
        return json::fail(std::string("The factory couldn't create ") + descriptor->id);
    }
    return PluginHandle(plugin);
}

PluginHandle::PluginHandle(PluginHandle&& other) noexcept
    : plugin_(std::exchange(other.plugin_, nullptr)) {}

PluginHandle::~PluginHandle() {
    if (plugin_ != nullptr) plugin_->destroy(plugin_);
}

} // namespace host_tool

#pragma once

#include "host_tool/host.hpp"
#include "host_tool/library.hpp"

#include <clap/entry.h>
#include <clap/factory/plugin-factory.h>
#include <json/result.hpp>
#include <string>

namespace host_tool {

// A plug-in file opened through its exported clap_entry: the entry is initialised with the
// file's path on open and deinitialised when the file is closed.
class PluginFile {
public:
    static json::Result<PluginFile, std::string> open(const std::string& path);

    PluginFile(PluginFile&& other) noexcept;
    PluginFile& operator=(PluginFile&&) = delete;
    ~PluginFile();

    const clap_plugin_entry& entry() const { return *entry_; }
    // The plug-in factory, or null when the entry offers none.
    const clap_plugin_factory* plugin_factory() const;

private:
    PluginFile(Library library, const clap_plugin_entry* entry)
        : library_(std::move(library)), entry_(entry) {}

    Library library_;
    const clap_plugin_entry* entry_;
};

// One plug-in instance made by a factory, destroyed with its handle. It is created but not
// initialised: the caller runs the lifecycle.
class PluginHandle {
public:
    // The first plug-in the file's factory describes.
    static json::Result<PluginHandle, std::string> create(const PluginFile& file,
                                                          const clap_host* host);

    PluginHandle(PluginHandle&& other) noexcept;
    PluginHandle& operator=(PluginHandle&&) = delete;
    ~PluginHandle();

    const clap_plugin& plugin() const { return *plugin_; }
    // One of the plug-in's extensions by id, or null.
    template <class Extension>
    const Extension* extension(const char* id) const {
        return static_cast<const Extension*>(plugin_->get_extension(plugin_, id));
    }

private:
    explicit PluginHandle(const clap_plugin* plugin) : plugin_(plugin) {}

    const clap_plugin* plugin_;
};

} // namespace host_tool

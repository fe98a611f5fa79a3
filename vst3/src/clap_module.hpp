#pragma once

#include <clap/entry.hpp>
#include <clap/plugin_factory.hpp>
#include <json/result.hpp>
#include <string>
#include <vector>

namespace vst3_kit {

// The factory ids the kit asks a CLAP entry for, in its order. The second VST3 information id
// is asked only when the first gives nothing.
inline constexpr char vst3_info_factory_id[] = "clap.plugin-factory-info-as-vst3/1";
inline constexpr char vst3_info_factory_draft_id[] = "clap.plugin-factory-info-as-vst3/0";
inline constexpr char aax_info_factory_id[] = "clap.plugin-factory-info-as-aax/1";
inline constexpr char ara_factory_id[] = "org.ara-audio.ara.factory/2";

// The CLAP side of the module once the kit has started it: the initialised entry and the
// plug-in factory's descriptors that the kit presents.
class ClapModule {
public:
    // Requires a non-zero major version and a true init (called with the module's path in
    // UTF-8), asks for the factories and keeps the descriptors with a non-zero major version.
    static json::Result<ClapModule, std::string> start(const clap_plugin_entry* entry,
                                                       const std::string& module_path);

    ClapModule(ClapModule&& other) noexcept;
    ClapModule& operator=(ClapModule&&) = delete;
    // Deinitialises the entry.
    ~ClapModule();

    const std::vector<const clap_plugin_descriptor*>& descriptors() const { return descriptors_; }

private:
    explicit ClapModule(const clap_plugin_entry* entry) : entry_(entry) {}

    const clap_plugin_entry* entry_;
    std::vector<const clap_plugin_descriptor*> descriptors_;
};

} // namespace vst3_kit

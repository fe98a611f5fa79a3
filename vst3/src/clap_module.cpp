#include "clap_module.hpp"

#include <clap/auv2_factory.hpp>
#include <cstdint>
#include <utility>

namespace vst3_kit {

json::Result<ClapModule, std::string> ClapModule::start(const clap_plugin_entry* entry,
                                                        const std::string& module_path) {
    if (entry == nullptr) return json::fail(std::string("The module has no clap_entry"));
    if (entry->clap_version.major == 0) {
        return json::fail(std::string("The module's clap_entry has major version 0"));
    }
    if (entry->init == nullptr || !entry->init(module_path.c_str())) {
        return json::fail(std::string("The module's clap_entry didn't initialise"));
    }
    ClapModule module(entry);
    const auto* factory =
        static_cast<const clap_plugin_factory*>(entry->get_factory(CLAP_PLUGIN_FACTORY_ID));
    // The kit asks for every factory it knows, in this order; the stand-in presents the
    // plug-in from its descriptors alone, whatever the others answer.
    if (entry->get_factory(vst3_info_factory_id) == nullptr) {
        entry->get_factory(vst3_info_factory_draft_id);
    }
    entry->get_factory(CLAP_PLUGIN_FACTORY_INFO_AUV2);
    entry->get_factory(aax_info_factory_id);
    entry->get_factory(ara_factory_id);
    if (factory == nullptr) {
        return json::fail(std::string("The module's clap_entry offers no plug-in factory"));
    }

    const std::uint32_t count = factory->get_plugin_count(factory);
    for (std::uint32_t index = 0; index < count; ++index) {
        const clap_plugin_descriptor* descriptor = factory->get_plugin_descriptor(factory, index);
        if (descriptor != nullptr && descriptor->clap_version.major != 0) {
            module.descriptors_.push_back(descriptor);
        }
    }
    return module;
}

ClapModule::ClapModule(ClapModule&& other) noexcept
    : entry_(std::exchange(other.entry_, nullptr)), descriptors_(std::move(other.descriptors_)) {}

ClapModule::~ClapModule() {
    if (entry_ != nullptr) entry_->deinit();
}

} // namespace vst3_kit

#pragma once

#include <atomic>
#include <clap/plugin.hpp>
#include <vector>
#include <vst3/abi.hpp>

namespace vst3_kit {

// The VST3 plug-in factory the kit hands to hosts: it describes each CLAP plug-in from its
// descriptor, one audio module class each. Creating the components is beyond this stand-in,
// so createInstance answers kNotImplemented. It lives as long as the kit's start-up; the
// reference count is kept for the host's sake only.
class PluginFactory final : public vst3::IPluginFactory {
public:
    explicit PluginFactory(const std::vector<const clap_plugin_descriptor*>& descriptors);
    PluginFactory(const PluginFactory&) = delete;
    PluginFactory& operator=(const PluginFactory&) = delete;
    ~PluginFactory() = default;

    vst3::tresult VST3_CALL queryInterface(const vst3::TUID iid, void** object) override;
    std::uint32_t VST3_CALL addRef() override;
    std::uint32_t VST3_CALL release() override;

    vst3::tresult VST3_CALL getFactoryInfo(vst3::PFactoryInfo* info) override;
    std::int32_t VST3_CALL countClasses() override;
    vst3::tresult VST3_CALL getClassInfo(std::int32_t index, vst3::PClassInfo* info) override;
    vst3::tresult VST3_CALL createInstance(vst3::FIDString cid, vst3::FIDString iid,
                                           void** object) override;

private:
    vst3::PFactoryInfo info_{};
    std::vector<vst3::PClassInfo> classes_;
    std::atomic<std::uint32_t> references_{0};
};

} // namespace vst3_kit

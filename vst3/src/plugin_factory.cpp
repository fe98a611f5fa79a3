#include "plugin_factory.hpp"

#include "class_id.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace vst3_kit {

namespace {

// Copies a text into a fixed field, cut to fit and always NUL-terminated.
template <std::size_t size>
void copy_text(char (&field)[size], const char* text) {
    const std::string_view view = text != nullptr ? text : "";
    std::fill(field, field + size, '\0');
    std::copy_n(view.begin(), std::min(view.size(), size - 1), field);
}

bool same_id(const vst3::TUID iid, const vst3::InterfaceId& id) {
    return std::memcmp(iid, id.data(), id.size()) == 0;
}

} // namespace

PluginFactory::PluginFactory(const std::vector<const clap_plugin_descriptor*>& descriptors) {
    if (!descriptors.empty()) {
        copy_text(info_.vendor, descriptors.front()->vendor);
        copy_text(info_.url, descriptors.front()->url);
    }
    info_.flags = vst3::PFactoryInfo::kNoFlags;
    for (const clap_plugin_descriptor* descriptor : descriptors) {
        vst3::PClassInfo& info = classes_.emplace_back();
        const vst3::InterfaceId cid = class_id(descriptor->id != nullptr ? descriptor->id : "");
        std::copy(cid.begin(), cid.end(), info.cid);
        info.cardinality = vst3::PClassInfo::kManyInstances;
        copy_text(info.category, vst3::audio_module_class);
        copy_text(info.name, descriptor->name);
    }
}

vst3::tresult PluginFactory::queryInterface(const vst3::TUID iid, void** object) {
    if (object == nullptr) return vst3::kInvalidArgument;
    if (iid != nullptr &&
        (same_id(iid, vst3::funknown_iid) || same_id(iid, vst3::plugin_factory_iid))) {
        addRef();
        *object = static_cast<vst3::IPluginFactory*>(this);
        return vst3::kResultOk;
    }
    *object = nullptr;
    return vst3::kNoInterface;
}

std::uint32_t PluginFactory::addRef() {
    return ++references_;
}

std::uint32_t PluginFactory::release() {
    std::uint32_t count = references_.load();
    while (count > 0 && !references_.compare_exchange_weak(count, count - 1)) {
    }
    return count > 0 ? count - 1 : 0;
}

vst3::tresult PluginFactory::getFactoryInfo(vst3::PFactoryInfo* info) {
    if (info == nullptr) return vst3::kInvalidArgument;
    *info = info_;
    return vst3::kResultOk;
}

std::int32_t PluginFactory::countClasses() {
    return static_cast<std::int32_t>(classes_.size());
}

vst3::tresult PluginFactory::getClassInfo(std::int32_t index, vst3::PClassInfo* info) {
    if (info == nullptr || index < 0 || index >= countClasses()) return vst3::kInvalidArgument;
    *info = classes_[static_cast<std::size_t>(index)];
    return vst3::kResultOk;
}

vst3::tresult PluginFactory::createInstance(vst3::FIDString, vst3::FIDString, void** object) {
    if (object != nullptr) *object = nullptr;
    return vst3::kNotImplemented;
}

} // namespace vst3_kit

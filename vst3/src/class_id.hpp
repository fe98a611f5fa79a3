#pragma once

#include <string_view>
#include <vst3/abi.hpp>

namespace vst3_kit {

// The VST3 class id the kit gives a CLAP plug-in: a 128-bit FNV-1a hash of its CLAP id, so
// that the id stays the same from one version of the module to the next.
vst3::InterfaceId class_id(std::string_view clap_id);

} // namespace vst3_kit

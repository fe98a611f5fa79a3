#include "entry_data.hpp"
#include "identity.hpp"

#include <algorithm>
#include <clap/binding/host_log.hpp>
#include <cstdint>

namespace zentrel {

namespace {

bool get_auv2_info(const clap_plugin_factory_as_auv2* factory, std::uint32_t index,
                   clap_plugin_info_as_auv2* info) {
    constexpr const char* call = "clap_plugin_factory_as_auv2.get_auv2_info";
    if (!clap::given_or_reported(factory, identity::name, call, "factory") ||
        !clap::given_or_reported(info, identity::name, call, "info")) {
        return false;
    }
    if (index != 0) return false;
    *info = Auv2InfoFactory::of(factory).info;
    return true;
}

// A four-character code with its NUL, as the info record holds it.
template <std::size_t size>
void copy_code(char (&to)[size], const char (&code)[size]) {
    std::copy(code, code + size, to);
}

} // namespace

Auv2InfoFactory make_auv2_info_factory() {
    Auv2InfoFactory factory{{identity::au_manufacturer_code, identity::vendor, &get_auv2_info}, {}};
    copy_code(factory.info.au_type, identity::au_type);
    copy_code(factory.info.au_subt, identity::au_subtype);
    return factory;
}

} // namespace zentrel

#include "entry_data.hpp"

namespace zentrel {

EntryData::EntryData()
    : plugin_factory(make_plugin_factory()), auv2_info_factory(make_auv2_info_factory()) {}

} // namespace zentrel

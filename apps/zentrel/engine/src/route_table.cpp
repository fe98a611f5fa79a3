#include "zentrel/route_table.hpp"

#include <variant>

namespace zentrel {

namespace {

std::size_t group_of(const Route& route) {
    if (const auto* source = std::get_if<Target::Source>(&route.target.value))
        return source->index * RouteTable::params + static_cast<std::size_t>(source->param);
    return RouteTable::source_slots * RouteTable::params +
           std::get<Target::Output>(route.target.value).index;
}

} // namespace

// A stable counting sort by group: count, turn the counts into start positions, then place each
// route after the earlier ones of its group.
void RouteTable::build(const std::vector<Route>& routes) {
    starts_.fill(0);
    for (const Route& route : routes)
        ++starts_[group_of(route) + 1];
    for (std::size_t g = 0; g < groups; ++g)
        starts_[g + 1] += starts_[g];

    terms_.resize(routes.size());
    std::array<std::uint32_t, groups + 1> next = starts_;
    for (const Route& route : routes) {
        const std::size_t g = group_of(route);
        const auto* source = std::get_if<Target::Source>(&route.target.value);
        terms_[next[g]++] = Term{.tap = static_cast<std::uint16_t>(route.from * 4 + route.tap),
                                 .previous = source != nullptr && route.from >= source->index,
                                 .amount = route.amount};
    }
}

} // namespace zentrel

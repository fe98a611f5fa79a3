#pragma once

#include "zentrel/patch.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zentrel {

// The routes of an installed patch grouped by what they drive: one group per parameter of each
// source slot and one per output slot, each keeping the order of the patch's route list, so that
// a tick adds up exactly the terms a scan of the whole list would, in the same order.
class RouteTable {
public:
    static constexpr std::size_t source_slots = 16;
    static constexpr std::size_t params = 9;
    static constexpr std::size_t output_slots = 64;

    // One route's contribution: amount x the tap it reads.
    struct Term {
        std::uint16_t tap; // from x 4 + tap: index into the 64 tap values
        // The route reads its source's value of the previous tick: it starts from the source it
        // drives or from a later one (routes into outputs always read the current tick).
        bool previous;
        float amount;
    };

    // Groups `routes`, which must all be in range (the engine drops the others first).
    void build(const std::vector<Route>& routes);

    std::span<const Term> to_source(std::size_t source, Param param) const {
        return group(source * params + static_cast<std::size_t>(param));
    }
    std::span<const Term> to_output(std::size_t output) const {
        return group(source_slots * params + output);
    }

    // start + amount x tap value for each term, in order. A term reads `previous` or `current`
    // as it says; route sums into outputs pass the current taps for both.
    static float add(float start, std::span<const Term> terms, std::span<const float, 64> current,
                     std::span<const float, 64> previous) {
        float sum = start;
        for (const Term& term : terms)
            sum += term.amount * (term.previous ? previous[term.tap] : current[term.tap]);
        return sum;
    }

private:
    static constexpr std::size_t groups = source_slots * params + output_slots;

    std::span<const Term> group(std::size_t g) const {
        return {terms_.data() + starts_[g], terms_.data() + starts_[g + 1]};
    }

    std::vector<Term> terms_;
    std::array<std::uint32_t, groups + 1> starts_{};
};

} // namespace zentrel

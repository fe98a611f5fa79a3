#pragma once

#include "zentrel/chaos.hpp"
#include "zentrel/engine.hpp"

namespace zentrel {

// The raw values of a periodic source's four taps, tap j read at frac(j x spread x 0.25 +
// phase). Remembers each tap's phase to notice cycle wraps, at which sampleHold and
// smoothRandom taps draw new levels and morph draws a new step pool from `rng`. `a`, `b` and
// `spread` are the effective controls (clamped to [0, 1] or NaN); `phase` lies in [0, 1].
Taps wave_taps(const Shape& shape, SourceState& state, float phase, float spread, float a, float b,
               Rng& rng);

} // namespace zentrel

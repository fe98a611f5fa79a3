/*
 * Holds the state of one chaos source as a variant with one alternative per kind. fresh_state
 * builds an alternative from a kind and a seed, and kind() reads the kind back from whichever
 * alternative is held. step sends each tick to that alternative, passing the shared Rng only to
 * alternatives whose step accepts it. restart rebuilds the state from the seed, except for a
 * lattice, which is cleared in place.
 */
#include "zentrel/chaos.hpp"

#include <type_traits>

namespace zentrel {

namespace {

using State = decltype(ChaosState::value);

// A fresh state of `kind`; `seed` places the base point of a field, the first particles of cells
// and the start of Lorenz.
State fresh_state(ChaosKind kind, std::uint32_t seed) {
    switch (kind) {
    case ChaosKind::Drift:
    case ChaosKind::Flow:
    case ChaosKind::Spin:
        // Example: seed 10 gives p0 = (10 % 7) x 1.7 + 0.3 = 5.4 and p1 = (10 % 5) x 2.3 + 0.6 =
        // 0.6.
        return ChaosState::Phases{.kind = kind,
                                  .p0 = static_cast<float>(seed % 7) * 1.7f + 0.3f,
                                  .p1 = static_cast<float>(seed % 5) * 2.3f + 0.6f};
    case ChaosKind::Rain:
    case ChaosKind::Wave:
        return ChaosState::Lattice{.wave = kind == ChaosKind::Wave};
    case ChaosKind::Cells: {
        const std::uint32_t state = (seed * 7919u) ^ 0x2545F491u;
        // The generator's state is kept nonzero: a seed whose mix comes out as 0 starts from 1
        // instead.
        return ChaosState::Cells{.rng = Rng{state == 0 ? 1u : state}};
    }
    case ChaosKind::Pendulum:
        return ChaosState::Pendulum{};
    case ChaosKind::Lorenz:
        return ChaosState::Lorenz{.x = static_cast<double>(seed) * 0.01 + 1.0};
    case ChaosKind::Wander:
        break;
    }
    // Wander, and any value outside the listed kinds, ends up here.
    return ChaosState::Wander{}; // every walker and clock at 0
}

} // namespace

std::optional<ChaosKind> chaos_kind(const Shape& shape) {
    if (const auto* field = std::get_if<Shape::Field>(&shape.value))
        return static_cast<ChaosKind>(field->motion);
    if (std::holds_alternative<Shape::Pendulum>(shape.value)) return ChaosKind::Pendulum;
    if (std::holds_alternative<Shape::Lorenz>(shape.value)) return ChaosKind::Lorenz;
    if (std::holds_alternative<Shape::Wander>(shape.value)) return ChaosKind::Wander;
    return std::nullopt;
}

ChaosState::ChaosState(ChaosKind kind, std::uint32_t seed) : value(fresh_state(kind, seed)) {}

ChaosKind ChaosState::kind() const {
    return std::visit(
        [](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, Phases>)
                return s.kind;
            else if constexpr (std::is_same_v<S, Lattice>)
                return s.wave ? ChaosKind::Wave : ChaosKind::Rain;
            else if constexpr (std::is_same_v<S, Cells>)
                return ChaosKind::Cells;
            else if constexpr (std::is_same_v<S, Pendulum>)
                return ChaosKind::Pendulum;
            else if constexpr (std::is_same_v<S, Lorenz>)
                return ChaosKind::Lorenz;
            else
                return ChaosKind::Wander;
        },
        value);
}

Taps ChaosState::step(const ChaosInput& in, Rng& rng) {
    return std::visit(
        [&](auto& s) -> Taps {
            // Lattice's step takes the Rng for its rain drops; the other alternatives step on the
            // input alone.
            if constexpr (requires { s.step(in, rng); })
                return s.step(in, rng);
            else
                return s.step(in);
        },
        value);
}

void ChaosState::restart(std::uint32_t seed) {
    // A lattice keeps its wave flag and band and ignores the seed; every other kind is rebuilt
    // with the same kind.
    if (auto* lattice = std::get_if<Lattice>(&value))
        lattice->restart();
    else
        value = fresh_state(kind(), seed);
}

} // namespace zentrel

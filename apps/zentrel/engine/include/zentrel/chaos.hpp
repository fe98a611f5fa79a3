#pragma once

#include "zentrel/hex_lattice.hpp"
#include "zentrel/numeric.hpp"
#include "zentrel/variants.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

namespace zentrel {

// The small dynamical systems a source can run instead of a periodic wave. The numbers of the
// six field kinds equal those of their `Motion`.
enum class ChaosKind : std::uint8_t {
    Drift,
    Flow,
    Spin,
    Rain,
    Wave,
    Cells,
    Pendulum,
    Lorenz,
    Wander
};

// The chaos kind a shape runs, or none for the periodic and input shapes.
std::optional<ChaosKind> chaos_kind(const Shape& shape);

// The four raw tap values of one step, each in [-1, 1].
using Taps = std::array<float, 4>;

// What the source tick hands a chaos system on every tick.
struct ChaosInput {
    float dt;   // seconds per step (the tick: 0.001)
    float rate; // effective rate in Hz, after rate routes
    float a;    // effective a, b and spread after routes, in [0, 1]
    float b;
    float spread;
    float phase; // cycle position plus phase parameter, in [0, 1); only spin reads it
};

// The running state of one chaos source. Every variant is a fixed-size value held inline (the
// lattice's height lists included), so creating, restarting and stepping a state never
// allocates; it is rebuilt in place.
struct ChaosState {
    // drift, flow and spin: value noise sampled around a base point.
    struct Phases {
        ChaosKind kind;
        float p0;
        float p1;
        float ox = 0.0f;
        float oy = 0.0f;
        double t = 0.0;
        Taps step(const ChaosInput& in);
    };

    // rain and wave: a damped wave equation on the hexagonal lattice.
    struct Lattice {
        bool wave;
        float fraction = 0.0f;
        float clock = 0.0f;
        float probe_spread = -1.0f;
        std::array<std::uint32_t, 4> probes{};
        // Current and previous heights take turns in these two lists: a simulation step writes
        // the new heights over the previous ones, which is the swap of the two lists. Each list
        // starts a 64-byte cache line and fills whole lines (the point past the last stays 0),
        // so that a rain drop's runs of four heights can be placed within lines.
        static constexpr std::size_t line_floats = 64 / sizeof(float);
        static constexpr std::size_t list_size =
            (hex_points + line_floats - 1) / line_floats * line_floats;
        alignas(64) std::array<std::array<float, list_size>, 2> heights{};
        std::uint8_t now = 0;
        std::array<float, hex_points> scratch{};
        // The points a wave push lifts, which depend on b alone: found again when b changes.
        bool band_known = false;
        std::uint32_t band_b_bits = 0;
        std::uint32_t band_size = 0;
        std::array<std::uint16_t, hex_points> band{};

        // What a step has to simulate once its events have happened.
        struct Due {
            int steps;
            float damp;
        };

        std::span<float, hex_points> current() {
            return std::span(heights[now]).first<hex_points>();
        }
        std::span<float, hex_points> previous() {
            return std::span(heights[now ^ 1u]).first<hex_points>();
        }
        // One step: `advance`, the simulation steps due, then `read`.
        Taps step(const ChaosInput& in, Rng& rng);
        // The first part of a step: its drops or pushes and the simulation steps it owes. The
        // engine runs the simulation steps of several lattices side by side (`LatticeLanes`).
        Due advance(const ChaosInput& in, Rng& rng);
        // One simulation step of the surface.
        void simulate(float damp);
        // The last part of a step: the probes and the four taps.
        Taps read(const ChaosInput& in);
        // A flat, still surface; the probes stay where they are.
        void restart();

    private:
        void drop(Rng& rng, int count);
        void push_wave(float b, int count);
        void find_band(float b);
        void place_probes(float spread);
    };

    // cells: up to 16 particles wandering in a disc, read by distance.
    struct Cells {
        static constexpr std::size_t max_particles = 16;
        float t = 0.0f;
        Rng rng;
        std::uint32_t count = 0; // 0 until the first step seeds the particles
        std::array<float, max_particles> x{};
        std::array<float, max_particles> y{};
        std::array<float, max_particles> heading{};
        Taps step(const ChaosInput& in);

    private:
        void scatter();
    };

    // A double pendulum under turnable gravity, with its energy steered by a.
    struct Pendulum {
        double theta1 = 2.6;
        double theta2 = 2.7;
        double omega1 = 0.0;
        double omega2 = 0.0;
        double energy = 1.0;

        // What a step integrates: its sub-steps, their length, the turn of gravity and the
        // length of the whole step.
        struct Due {
            int steps;
            double dh;
            double tilt;
            double h;
        };

        // One step: `advance`, `integrate`, then `finish`.
        Taps step(const ChaosInput& in);
        Due advance(const ChaosInput& in) const;
        // The Runge-Kutta sub-steps. The engine runs those of several pendulums side by side
        // (`integrate_pendulums`).
        void integrate(const Due& due);
        // The energy steering and the four taps.
        Taps finish(const ChaosInput& in, const Due& due);
    };

    struct Lorenz {
        double x;
        double y = 1.0;
        double z = 1.0;
        double speed = 0.0; // smoothed
        Taps step(const ChaosInput& in);
    };

    // Leaky bounded random walks: one shared walker and one per tap.
    struct Wander {
        float shared = 0.0f;
        float clock = 0.0f;
        std::array<float, 4> walkers{};
        std::array<float, 4> out{};
        Taps step(const ChaosInput& in, Rng& rng);
    };

    std::variant<Phases, Lattice, Cells, Pendulum, Lorenz, Wander> value;

    // A fresh state; the engine seeds source slot j with j + 1.
    ChaosState(ChaosKind kind, std::uint32_t seed);

    ChaosKind kind() const;
    // One step; rain and wander draw from the engine's generator `rng`.
    Taps step(const ChaosInput& in, Rng& rng);
    // The engine's restart: a lattice is flattened in place, every other kind starts afresh
    // from `seed`, so that a restart replays the same trajectory.
    void restart(std::uint32_t seed);
};

} // namespace zentrel

#pragma once

#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

namespace zentrel {

// Plain enumerations: a JSON string names the value. The numbering is the variant's position.
enum class Message : std::uint8_t { Cc, Bend, Pressure };

enum class Scale : std::uint8_t {
    Chromatic,
    Major,
    Minor,
    HarmonicMinor,
    Dorian,
    Phrygian,
    Lydian,
    Mixolydian,
    PentatonicMajor,
    PentatonicMinor,
    Blues,
    WholeTone,
    Scala,
};

enum class Param : std::uint8_t { Rate, Depth, Offset, Phase, A, B, Spread, Smooth, Rough };

enum class Motion : std::uint8_t { Drift, Flow, Spin, Rain, Wave, Cells };

// Tagged enumerations: each variant is a nested record; `value` holds the chosen one, in the
// order of the JSON format's variant numbers. Where the first variant has member initializers,
// `value` names it explicitly: the compiler cannot default-construct a nested record before
// the enclosing one is complete.

struct Rate {
    struct Free {
        float hz = 0.0f;
        bool operator==(const Free&) const = default;
    };
    struct Sync {
        float beats = 0.0f;
        bool operator==(const Sync&) const = default;
    };
    std::variant<Free, Sync> value = Free{};
    bool operator==(const Rate&) const = default;
};

struct Shape {
    struct Sine {
        bool operator==(const Sine&) const = default;
    };
    struct Triangle {
        bool operator==(const Triangle&) const = default;
    };
    struct Saw {
        bool operator==(const Saw&) const = default;
    };
    struct Square {
        bool operator==(const Square&) const = default;
    };
    struct SampleHold {
        bool operator==(const SampleHold&) const = default;
    };
    struct SmoothRandom {
        bool operator==(const SmoothRandom&) const = default;
    };
    struct Morph {
        bool operator==(const Morph&) const = default;
    };
    struct Drawn {
        std::vector<float> table;
        bool operator==(const Drawn&) const = default;
    };
    struct Field {
        Motion motion = Motion::Drift;
        bool operator==(const Field&) const = default;
    };
    struct Pendulum {
        bool operator==(const Pendulum&) const = default;
    };
    struct Lorenz {
        bool operator==(const Lorenz&) const = default;
    };
    struct CvIn {
        std::uint8_t channel = 0;
        bool operator==(const CvIn&) const = default;
    };
    struct Wander {
        bool operator==(const Wander&) const = default;
    };
    std::variant<Sine, Triangle, Saw, Square, SampleHold, SmoothRandom, Morph, Drawn, Field,
                 Pendulum, Lorenz, CvIn, Wander>
        value;
    bool operator==(const Shape&) const = default;

    // The starting `a` and `b` of a new source with this shape.
    static std::pair<float, float> start_values(const Shape& shape);
};

struct Target {
    struct Source {
        std::uint64_t index = 0;
        Param param = Param::Rate;
        bool operator==(const Source&) const = default;
    };
    struct Output {
        std::uint64_t index = 0;
        bool operator==(const Output&) const = default;
    };
    std::variant<Source, Output> value = Source{};
    bool operator==(const Target&) const = default;
};

struct Port {
    struct Channel {
        std::uint8_t index = 0;
        bool operator==(const Channel&) const = default;
    };
    struct Expander {
        std::uint8_t header = 0;
        std::uint8_t output = 0;
        bool operator==(const Expander&) const = default;
    };
    std::variant<Channel, Expander> value = Channel{};
    bool operator==(const Port&) const = default;
};

struct Dest {
    struct Midi {
        bool operator==(const Midi&) const = default;
    };
    struct MidiNote {
        bool operator==(const MidiNote&) const = default;
    };
    struct Cv {
        Port port;
        bool operator==(const Cv&) const = default;
    };
    struct Gate {
        Port port;
        bool operator==(const Gate&) const = default;
    };
    std::variant<Midi, MidiNote, Cv, Gate> value;
    bool operator==(const Dest&) const = default;
};

struct Signal {
    struct Routed {
        bool operator==(const Routed&) const = default;
    };
    struct Clock {
        float ppqn = 0.0f;
        bool operator==(const Clock&) const = default;
    };
    struct Run {
        bool operator==(const Run&) const = default;
    };
    struct Reset {
        bool operator==(const Reset&) const = default;
    };
    std::variant<Routed, Clock, Run, Reset> value;
    bool operator==(const Signal&) const = default;
};

} // namespace zentrel

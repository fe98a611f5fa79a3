#pragma once

#include "zentrel/variants.hpp"

#include <cstdint>
#include <json/result.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace json {
class Value;
struct Error;
} // namespace json

namespace zentrel {

// The patch is the plug-in's whole setting. Reading checks form and type only; the engine
// bounds the values when it installs a patch.

struct Tuning {
    std::string name;
    std::vector<float> cents;
    bool operator==(const Tuning&) const = default;
};

struct Quantize {
    Scale scale = Scale::Chromatic;
    std::uint8_t root = 0;
    std::optional<Tuning> tuning;
    bool operator==(const Quantize&) const = default;
};

struct Volts {
    float low = -5.0f;
    float high = 5.0f;
    bool operator==(const Volts&) const = default;
};

struct Source {
    bool enabled = true;
    Shape shape;
    Rate rate;
    float phase = 0.0f;
    float a = 0.5f;
    float b = 0.0f;
    float spread = 1.0f;
    float depth = 1.0f;
    float offset = 0.0f;
    bool unipolar = false;
    float smooth = 0.0f;
    float rough = 0.0f;
    std::uint8_t bits = 0;
    bool operator==(const Source&) const = default;

    // The starter source for slot `slot` of a new patch.
    static Source with_shape(std::uint64_t slot, Shape shape);
    // The record that pads a patch's source list up to the engine's 16 slots.
    static Source filler();
};

struct Route {
    std::uint64_t from = 0;
    std::uint64_t tap = 0;
    Target target;
    float amount = 0.0f;
    bool operator==(const Route&) const = default;
};

struct Output {
    bool enabled = true;
    std::uint8_t channel = 0;
    std::uint8_t cc = 0;
    bool fine = false;
    Message message = Message::Cc;
    bool bipolar = true;
    float offset = 0.0f;
    Dest dest;
    Signal signal;
    Volts volts;
    float threshold = 0.5f;
    float gate_volts = 5.0f;
    std::optional<Quantize> quantize;
    std::optional<float> hold;
    bool operator==(const Output&) const = default;

    // Output slot `slot` of the default patch.
    static Output starter(std::uint64_t slot);
    // The record that pads a patch's output list up to the engine's 64 slots.
    static Output filler();
};

struct Patch {
    std::vector<Source> sources;
    std::vector<Route> routes;
    std::vector<Output> outputs;
    float tempo = 120.0f;
    bool operator==(const Patch&) const = default;

    // Reads a whole patch from JSON text in one pass; errors carry a line and column.
    static json::Result<Patch, json::Error> from_json_text(std::string_view text);
    // Reads a whole patch from a parsed JSON value, which it consumes.
    static json::Result<Patch, json::Error> from_json_value(json::Value value);
};

// Eight starter sources driving the first eight outputs; tempo 120.
Patch default_patch();

} // namespace zentrel

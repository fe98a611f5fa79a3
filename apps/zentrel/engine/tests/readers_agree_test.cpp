/*
 * Checks that the two patch readers agree: Patch::from_json_text, which reads text directly, and
 * the path that first parses text into a json::Value and then calls Patch::from_json_value. They
 * should accept the same inputs as equal records and refuse the same inputs with the same message.
 * They may differ only in the cases listed in the third test. Helpers build expected records:
 * source and output fill every field with the value a patch gets when that key is left out, and
 * patch and the with_* builders wrap single items into a Patch. with_sources, with_outputs and
 * with_routes wrap JSON snippets into the smallest patch text around them. Every table case runs
 * through both readers under a SCOPED_TRACE of its input text.
 */
#include <cstdint>
#include <gtest/gtest.h>
#include <json/parse.hpp>
#include <limits>
#include <string>
#include <zentrel/patch.hpp>

namespace {

using namespace zentrel;

// The parsed-value path. A parse failure is returned unchanged, so syntax faults on this path come
// from json::parse rather than from the patch reader.
json::Result<Patch, json::Error> read_as_value(const std::string& text) {
    auto parsed = json::parse(text);
    if (!parsed) return json::fail(std::move(parsed).error());
    return Patch::from_json_value(std::move(*parsed));
}

// A source as the format defines one given only its shape and rate.
Source source(Shape shape, Rate rate) {
    // Each field is set here rather than left to Source's own member initialisers. The expected
    // record therefore spells out the defaults a reader must fill in, and a reader that leaves any
    // field at another value fails the equality check.
    Source s;
    s.enabled = true;
    s.shape = std::move(shape);
    s.rate = rate;
    s.phase = 0.0f;
    s.a = 0.5f;
    s.b = 0.0f;
    s.spread = 1.0f;
    s.depth = 1.0f;
    s.offset = 0.0f;
    s.unipolar = false;
    s.smooth = 0.0f;
    s.rough = 0.0f;
    s.bits = 0;
    return s;
}

// An output as the format defines one given only its controller.
Output output(std::uint8_t cc) {
    // Besides the controller, the defaults are: channel 0, bipolar CC messages to plain MIDI
    // driven by routing, a -5 to 5 volt range, and no quantizer or hold. Cases that set one key
    // change only that field from this baseline.
    Output o;
    o.enabled = true;
    o.channel = 0;
    o.cc = cc;
    o.fine = false;
    o.message = Message::Cc;
    o.bipolar = true;
    o.offset = 0.0f;
    o.dest = Dest{Dest::Midi{}};
    o.signal = Signal{Signal::Routed{}};
    o.volts = Volts{-5.0f, 5.0f};
    o.threshold = 0.5f;
    o.gate_volts = 5.0f;
    o.quantize = std::nullopt;
    o.hold = std::nullopt;
    return o;
}

// A tempo of 120 is what a patch without a "tempo" key reads as, which is why most expected
// patches leave it at that value.
Patch patch(std::vector<Source> sources, std::vector<Route> routes, std::vector<Output> outputs,
            float tempo = 120.0f) {
    Patch p;
    p.sources = std::move(sources);
    p.routes = std::move(routes);
    p.outputs = std::move(outputs);
    p.tempo = tempo;
    return p;
}

// Each of the four wrappers below builds a patch holding exactly one item, or only a non-default
// tempo, with the other lists empty.
Patch with_tempo(float tempo) {
    return patch({}, {}, {}, tempo);
}
Patch with_source(Shape shape, Rate rate = Rate{Rate::Free{1.0f}}) {
    return patch({source(std::move(shape), rate)}, {}, {});
}
Patch with_output(Output o) {
    return patch({}, {}, {std::move(o)});
}
Patch with_route(Route r) {
    return patch({}, {std::move(r)}, {});
}

// tap defaults to 0 and amount to 1, matching a route that leaves out "tap" and gives amount 1.
Route route(std::uint64_t from, Target target, float amount = 1.0f, std::uint64_t tap = 0) {
    Route r;
    r.from = from;
    r.tap = tap;
    r.target = target;
    r.amount = amount;
    return r;
}

// Starts from output(1) because most output cases use cc 1. The lambda then changes only the
// fields that the case's JSON sets.
template <class Change>
Output changed_output(Change change) {
    Output o = output(1);
    change(o);
    return o;
}

struct Accepted {
    std::string text;
    Patch expected;
};

// "sources" and "outputs" are required (an empty object is refused for lacking them), so each
// wrapper supplies both. "routes" is optional and appears only in with_routes.
std::string with_sources(const std::string& sources) {
    return R"({"outputs": [], "sources": [)" + sources + "]}";
}
std::string with_outputs(const std::string& outputs) {
    return R"({"sources": [], "outputs": [)" + outputs + "]}";
}
std::string with_routes(const std::string& routes) {
    return R"({"sources": [], "outputs": [], "routes": [)" + routes + "]}";
}

// Each kind of record is read in two forms: an object with named keys, or an array listing the
// fields in order. For example, "[[], [], [], 90]" is sources, routes, outputs and tempo, and
// "[true, 0, 16]" is an output that is enabled, on channel 0, with cc 16. A shorter array leaves
// the trailing fields at their defaults.
TEST(Readers, AcceptTheSamePatchesAsTheSameRecords) {
    // 1e39 overflows f32, and the reader must map it to this infinity rather than refuse it.
    constexpr float infinity = std::numeric_limits<float>::infinity();
    // Expected for 3.4028235e38 and for the double just below the halfway point above it. The
    // double just past that point gives infinity.
    constexpr float largest = std::numeric_limits<float>::max();
    const Accepted cases[] = {
        {R"({"sources": [], "outputs": []})", patch({}, {}, {})},
        {"  {\"sources\": [], \"outputs\": []}  \n", patch({}, {}, {})},
        {"[[], [], []]", patch({}, {}, {})},
        {"[[], [], [], 90]", with_tempo(90.0f)},
        {with_outputs(R"({"cc": 7})"), with_output(output(7))},
        {with_outputs("[true, 0, 16]"), with_output(output(16))},
        {with_sources(R"({"shape": {"kind": "sine"}, "rate": {"mode": "free", "hz": 1}})"),
         with_source(Shape{Shape::Sine{}})},
        {with_sources(R"([true, {"kind": "sine"}, {"mode": "free", "hz": 1}])"),
         with_source(Shape{Shape::Sine{}})},
        // Numbers: integers and doubles convert to the nearest f32, beyond its range to an
        // infinity; 2^60 + 2^36 + 1 is nearer 2^60 + 2^37 than 2^60, which a detour through a
        // double would give.
        {R"({"sources": [], "outputs": [], "tempo": 120})", with_tempo(120.0f)},
        {R"({"sources": [], "outputs": [], "tempo": 1.2e2})", with_tempo(120.0f)},
        {R"({"sources": [], "outputs": [], "tempo": -5})", with_tempo(-5.0f)},
        {R"({"sources": [], "outputs": [], "tempo": 1e39})", with_tempo(infinity)},
        {R"({"sources": [], "outputs": [], "tempo": -1e39})", with_tempo(-infinity)},
        // Just above the largest f32 a double still rounds to it; from half a unit in the last
        // place above (ties to even: the largest f32 has an odd significand) to infinity.
        {R"({"sources": [], "outputs": [], "tempo": 3.4028235e38})", with_tempo(largest)},
        {R"({"sources": [], "outputs": [], "tempo": 3.4028235677973362e38})", with_tempo(largest)},
        {R"({"sources": [], "outputs": [], "tempo": 3.4028235677973366e38})", with_tempo(infinity)},
        {R"({"sources": [], "outputs": [], "tempo": 1152921573326323713})",
         with_tempo(1152921642045800448.0f)},
        {R"({"sources": [], "outputs": [], "tempo": -1152921573326323713})",
         with_tempo(-1152921642045800448.0f)},
        {R"({"sources": [], "outputs": [], "tempo": 1e-50})", with_tempo(0.0f)},
        // Unknown keys are ignored at every level, whatever they hold.
        {R"({"Tempo": 5, "sources": [], "x": [{"a": [1, {"b": null}]}], "outputs": [], "x": 2})",
         patch({}, {}, {})},
        {with_outputs(R"({"cc": 1, "ccc": [[]], "hold": null})"), with_output(output(1))},
        // Output fields.
        {with_outputs(R"({"cc": 200, "channel": 16})"), with_output(changed_output([](Output& o) {
             o.cc = 200;
             o.channel = 16;
         }))},
        {with_outputs(R"({"cc": 1, "hold": 0, "volts": [0, 10]})"),
         with_output(changed_output([](Output& o) {
             o.hold = 0.0f;
             o.volts = Volts{0.0f, 10.0f};
         }))},
        {with_outputs(R"({"cc": 1, "message": "bend"})"),
         with_output(changed_output([](Output& o) { o.message = Message::Bend; }))},
        {with_outputs(R"({"cc": 1, "message": {"pressure": null}})"),
         with_output(changed_output([](Output& o) { o.message = Message::Pressure; }))},
        {with_outputs(R"({"cc": 1, "quantize": ["major"]})"),
         with_output(changed_output([](Output& o) {
             o.quantize = Quantize{Scale::Major, 0, {}};
         }))},
        {with_outputs(R"({"cc": 1, "quantize": ["major", 2, null]})"),
         with_output(changed_output([](Output& o) {
             o.quantize = Quantize{Scale::Major, 2, {}};
         }))},
        {with_outputs(
             R"({"cc": 1, "quantize": {"scale": {"scala": null}, "tuning": {"name": "A\u00e9\n", "cents": [100, 200.5]}}})"),
         with_output(changed_output([](Output& o) {
             o.quantize = Quantize{Scale::Scala, 0, Tuning{"A\xC3\xA9\n", {100.0f, 200.5f}}};
         }))},
        {with_outputs(R"({"cc": 1, "quantize": {"scale": "minor", "tuning": {"cents": [1]}}})"),
         with_output(changed_output([](Output& o) {
             o.quantize = Quantize{Scale::Minor, 0, Tuning{"", {1.0f}}};
         }))},
        {with_outputs(R"({"cc": 1, "dest": {"kind": "cv", "port": [0, 3]}})"),
         with_output(
             changed_output([](Output& o) { o.dest = Dest{Dest::Cv{Port{Port::Channel{3}}}}; }))},
        {with_outputs(
             R"({"cc": 1, "dest": {"port": {"index": 3, "type": "channel"}, "kind": "cv"}})"),
         with_output(
             changed_output([](Output& o) { o.dest = Dest{Dest::Cv{Port{Port::Channel{3}}}}; }))},
        {with_outputs(R"({"cc": 1, "dest": ["gate", ["expander", 1, 7]]})"),
         with_output(changed_output([](Output& o) {
             o.dest = Dest{Dest::Gate{Port{Port::Expander{1, 7}}}};
         }))},
        {with_outputs(
             R"({"cc": 1, "dest": {"kind": "gate", "port": {"type": 1, "output": 7, "header": 1}}})"),
         with_output(changed_output([](Output& o) {
             o.dest = Dest{Dest::Gate{Port{Port::Expander{1, 7}}}};
         }))},
        {with_outputs(
             R"({"cc": 1, "dest": ["midiNote"], "signal": {"ppqn": 24, "kind": "clock"}})"),
         with_output(changed_output([](Output& o) {
             o.dest = Dest{Dest::MidiNote{}};
             o.signal = Signal{Signal::Clock{24.0f}};
         }))},
        // Shapes: aliases, ignored keys of unit variants, defaults of field and cvIn.
        {with_sources(R"({"shape": {"kind": "sawUp"}, "rate": ["free", 1], "depth": -1})"),
         patch({[] {
                   Source s = source(Shape{Shape::Saw{}}, Rate{Rate::Free{1.0f}});
                   s.depth = -1.0f;
                   return s;
               }()},
               {}, {})},
        {with_sources(R"({"shape": {"kind": "sawDown"}, "rate": ["free", 1]})"),
         with_source(Shape{Shape::Saw{}})},
        {with_sources(
             R"({"shape": {"kind": "sine", "table": "x", "motion": 7}, "rate": ["free", 1]})"),
         with_source(Shape{Shape::Sine{}})},
        {with_sources(R"({"shape": ["sine"], "rate": ["sync", 0.5]})"),
         with_source(Shape{Shape::Sine{}}, Rate{Rate::Sync{0.5f}})},
        {with_sources(R"({"shape": {"kind": "field"}, "rate": ["free", 1]})"),
         with_source(Shape{Shape::Field{Motion::Drift}})},
        {with_sources(R"({"shape": ["field"], "rate": ["free", 1]})"),
         with_source(Shape{Shape::Field{Motion::Drift}})},
        {with_sources(
             R"({"shape": {"kind": "field", "motion": {"cells": {}}}, "rate": ["free", 1]})"),
         with_source(Shape{Shape::Field{Motion::Cells}})},
        {with_sources(R"({"shape": {"kind": "cvIn"}, "rate": ["free", 1]})"),
         with_source(Shape{Shape::CvIn{0}})},
        {with_sources(R"({"shape": ["cvIn", 3], "rate": ["free", 1]})"),
         with_source(Shape{Shape::CvIn{3}})},
        {with_sources(R"({"shape": {"kind": "drawn", "table": []}, "rate": ["free", 1]})"),
         with_source(Shape{Shape::Drawn{{}}})},
        {with_sources(R"({"shape": ["drawn", [0, -0.5, 1]], "rate": ["free", 1]})"),
         with_source(Shape{Shape::Drawn{{0.0f, -0.5f, 1.0f}}})},
        // Routes: the target's keys stand beside the route's own.
        {with_routes(R"({"from": 0, "amount": 1, "to": 1, "index": 3})"),
         with_route(route(0, Target{Target::Output{3}}))},
        {with_routes(
             R"({"to": "output", "index": 3, "param": "x", "amount": 0.5, "from": 2, "tap": 7})"),
         with_route(route(2, Target{Target::Output{3}}, 0.5f, 7))},
        {with_routes(
             R"({"from": 18446744073709551615, "amount": 1, "to": "source", "index": 1, "param": "depth"})"),
         with_route(route(std::numeric_limits<std::uint64_t>::max(),
                          Target{Target::Source{1, Param::Depth}}))},
        {with_routes(R"({"from": 0, "amount": 1, "to": 0, "index": 1, "param": {"depth": null}})"),
         with_route(route(0, Target{Target::Source{1, Param::Depth}}))},
        {with_routes(
             R"({"from": 0, "amount": 1, "to": "source", "index": 1, "param": {"rough": {}}})"),
         with_route(route(0, Target{Target::Source{1, Param::Rough}}))},
        {with_routes(
             R"({"from": 0, "amount": 1, "to": "output", "index": 1, "index2": 1, "x": {"x": 1, "x": 2}})"),
         with_route(route(0, Target{Target::Output{1}}))},
        // Escaped keys and names read as their unescaped text.
        {R"({"sour\u0063es": [], "outputs": [{"\u0063c": 1, "message": "\u0062end"}]})",
         with_output(changed_output([](Output& o) { o.message = Message::Bend; }))},
    };
    // ASSERT stops the case before a failed result is dereferenced. Both readers are then held to
    // the same expected record, not merely to each other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto from_text = Patch::from_json_text(c.text);
        ASSERT_TRUE(from_text.ok()) << from_text.error();
        EXPECT_EQ(*from_text, c.expected);
        auto from_value = read_as_value(c.text);
        ASSERT_TRUE(from_value.ok()) << from_value.error();
        EXPECT_EQ(*from_value, c.expected);
    }
}

// message is the reader's text alone. The text reader's position is compared separately from it.
struct Refused {
    std::string text;
    const char* message;
};

// Refusals both readers give alike: the same message (the text reader adds a position).
TEST(Readers, RefuseTheSamePatchesWithTheSameMessage) {
    // The messages show a split between two kinds of fault. A well-typed number out of range, such
    // as channel 300, is an "invalid value", while a wrong kind, such as "7" or 1e2 for a u8, is
    // an "invalid type". A number written with a fraction, with an exponent, beyond the u64 range,
    // or as -0 counts as floating point and is never accepted as an integer field.
    const Refused cases[] = {
        {"{}", "missing field `sources`"},
        {R"({"outputs": []})", "missing field `sources`"},
        {R"({"sources": []})", "missing field `outputs`"},
        {"null", "invalid type: null, expected struct Patch"},
        {"true", "invalid type: boolean `true`, expected struct Patch"},
        {"5", "invalid type: integer `5`, expected struct Patch"},
        {R"("x")", "invalid type: string \"x\", expected struct Patch"},
        {"[]", "invalid length 0, expected struct Patch with 4 elements"},
        {"[[]]", "invalid length 2, expected struct Patch with 4 elements"},
        {with_outputs(R"({"cc": -0})"), "invalid type: floating point `-0.0`, expected u8"},
        {with_outputs(R"({"cc": 100000000000000000000})"),
         "invalid type: floating point `1e20`, expected u8"},
        {with_outputs(R"({"cc": 18446744073709551616})"),
         "invalid type: floating point `1.8446744073709552e19`, expected u8"},
        {with_outputs(R"({"cc": "7"})"), "invalid type: string \"7\", expected u8"},
        {with_outputs(R"({"cc": 1e2})"), "invalid type: floating point `100.0`, expected u8"},
        {with_outputs(R"({"cc": 7, "channel": 300})"), "invalid value: integer `300`, expected u8"},
        {with_outputs(R"({"cc": 7, "channel": -1})"), "invalid value: integer `-1`, expected u8"},
        {with_outputs(R"({"cc": 7, "message": {"bend": {}}})"), "invalid type: map, expected unit"},
        {with_outputs(R"({"cc": 7, "message": "Bend"})"),
         "unknown variant `Bend`, expected one of `cc`, `bend`, `pressure`"},
        {with_outputs("[]"), "invalid length 2, expected struct Output with 14 elements"},
        {with_outputs("[true, 0]"), "invalid length 2, expected struct Output with 14 elements"},
        {with_outputs("[false, 1, 7, null]"), "invalid type: null, expected a boolean"},
        {with_outputs(R"({"cc": 1, "volts": [5]})"),
         "invalid length 1, expected an array of length 2"},
        {with_outputs(R"({"cc": 1, "volts": []})"),
         "invalid length 0, expected an array of length 2"},
        {with_outputs(R"({"cc": 1, "volts": [1, "x"]})"),
         "invalid type: string \"x\", expected f32"},
        {with_outputs(R"({"cc": 1, "volts": {}})"),
         "invalid type: map, expected an array of length 2"},
        {with_outputs(R"({"cc": 1, "quantize": []})"),
         "invalid length 0, expected struct Quantize with 3 elements"},
        {with_outputs(R"({"cc": 1, "quantize": ["scala", 0, []]})"),
         "invalid length 1, expected struct Tuning with 2 elements"},
        {with_outputs(R"({"cc": 1, "dest": {"kind": "cv"}})"), "missing field `port`"},
        {with_outputs(R"({"cc": 1, "dest": ["cv", 7]})"),
         "invalid type: integer `7`, expected internally tagged enum Port"},
        {with_outputs(R"({"cc": 1, "dest": ["cv", ["expander", 1]]})"),
         "invalid length 1, expected struct variant Port::Expander with 2 elements"},
        {with_outputs(R"({"cc": 1, "dest": ["cv", [1, 1, 2, 3]]})"),
         "invalid length 3, expected 2 elements in sequence"},
        {with_outputs(R"({"cc": 1, "dest": ["cv"]})"),
         "invalid length 0, expected struct variant Dest::Cv with 1 element"},
        {with_outputs(R"({"cc": 1, "signal": ["clock"]})"),
         "invalid length 0, expected struct variant Signal::Clock with 1 element"},
        {with_outputs(R"({"cc": 1, "signal": ["run", null]})"),
         "invalid length 1, expected 0 elements in sequence"},
        {"[[], null, []]", "invalid type: null, expected a sequence"},
        {with_routes("[]"), "invalid type: sequence, expected struct Route"},
        {with_routes(R"({"tap": 1})"), "missing field `from`"},
        {with_routes(R"({"from": 0, "to": "output"})"), "missing field `amount`"},
        {with_routes(R"({"from": 0, "amount": 1})"), "missing field `to`"},
        {with_routes(R"({"from": -1, "amount": 1, "to": 1, "index": 0})"),
         "invalid value: integer `-1`, expected usize"},
        {with_routes(R"({"from": 0, "tap": 2.0, "amount": 1, "to": 1, "index": 0})"),
         "invalid type: floating point `2.0`, expected usize"},
        {with_routes(R"({"from": 0, "amount": "1", "to": 1, "index": 0})"),
         "invalid type: string \"1\", expected f32"},
        {with_routes(R"({"from": 0, "amount": 1, "to": 2, "index": 0})"),
         "invalid value: integer `2`, expected variant index 0 <= i < 2"},
        {with_routes(R"({"from": 0, "amount": 1, "to": -1, "index": 0})"),
         "invalid type: integer `-1`, expected variant identifier"},
        {with_routes(R"({"from": 0, "amount": 1, "to": 1.0, "index": 0})"),
         "invalid type: floating point `1.0`, expected variant identifier"},
        {with_routes(R"({"from": 0, "amount": 1, "to": "output", "index": -3})"),
         "invalid value: integer `-3`, expected usize"},
        {with_routes(R"({"from": 0, "amount": 1, "to": "source", "index": 1})"),
         "missing field `param`"},
        {with_routes(R"({"from": 0, "amount": 1, "to": "source", "param": "a"})"),
         "missing field `index`"},
        {with_routes(R"({"from": 0, "amount": 1, "to": "source", "index": 1, "param": 3})"),
         "invalid type: integer `3`, expected string or map"},
        {with_routes(R"({"from": 0, "amount": 1, "to": "source", "index": 1, "param": {"a": 1}})"),
         "invalid type: integer `1`, expected unit"},
        {with_routes(R"({"from": 0, "amount": 1, "to": "source", "index": 1, "param": {}})"),
         "invalid value: map, expected map with a single key"},
        {with_sources(R"({"shape": {"kind": 2}, "rate": ["free", 1]})"),
         "invalid type: integer `2`, expected variant identifier"},
        {with_sources(R"({"shape": ["sine", 1], "rate": ["free", 1]})"),
         "invalid length 1, expected 0 elements in sequence"},
        {with_sources(R"({"shape": ["field", "flow", 1], "rate": ["free", 1]})"),
         "invalid length 2, expected 1 element in sequence"},
        {with_sources(R"({"shape": ["sine"], "rate": ["free"]})"),
         "invalid length 0, expected struct variant Rate::Free with 1 element"},
        {with_sources(R"({"shape": ["sine"], "rate": ["free", 2, 3]})"),
         "invalid length 2, expected 1 element in sequence"},
        {with_sources(R"({"shape": ["sine"], "rate": []})"), "missing field `mode`"},
        {with_sources(R"({"shape": ["sine"], "rate": {"hz": 2}})"), "missing field `mode`"},
        {with_sources(R"({"shape": ["sine"], "rate": {"mode": "free"}})"), "missing field `hz`"},
        {with_sources(R"({"shape": ["sine"], "rate": {"mode": "Free", "hz": 2}})"),
         "unknown variant `Free`, expected `free` or `sync`"},
        {with_sources(R"({"shape": ["cvIn", 1.0], "rate": ["free", 1]})"),
         "invalid type: floating point `1.0`, expected u8"},
        {with_sources(R"({"shape": {"kind": "cvIn", "channel": -2}, "rate": ["free", 1]})"),
         "invalid value: integer `-2`, expected u8"},
        {with_sources(R"({"shape": {"kind": "drawn", "table": 5}, "rate": ["free", 1]})"),
         "invalid type: integer `5`, expected a sequence"},
        {with_sources(R"({"shape": {"kind": "field", "motion": 4}, "rate": ["free", 1]})"),
         "invalid type: integer `4`, expected string or map"},
        {with_sources(R"({"shape": "sine", "rate": ["free", 1]})"),
         "invalid type: string \"sine\", expected internally tagged enum Shape"},
        {with_sources(R"({"rate": ["free", 1]})"), "missing field `shape`"},
        {with_sources("{}"), "missing field `shape`"},
        {with_sources("[]"), "invalid length 1, expected struct Source with 13 elements"},
        {with_sources(R"({"shape": ["sine"], "rate": ["free", 1], "bits": 256})"),
         "invalid value: integer `256`, expected u8"},
    };
    // The parsed-value reader's error must carry no position at all (nullopt), while only the
    // message of the text reader's error is checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto from_text = Patch::from_json_text(c.text);
        ASSERT_FALSE(from_text.ok());
        EXPECT_EQ(from_text.error().message, c.message);
        auto from_value = read_as_value(c.text);
        ASSERT_FALSE(from_value.ok());
        EXPECT_EQ(from_value.error(), (json::Error{c.message, std::nullopt}));
    }
}

// An empty message means that reader must accept the text. The loop tests this by looking at the
// first character.
struct Difference {
    std::string text;
    const char* text_message;  // empty when the text reader accepts
    const char* value_message; // empty when the parsed-value reader accepts
};

// Where the readers differ, and only there: repeated keys (the parse keeps the last), extra
// array elements, a plain enumeration that is neither string nor object, which of several
// faults is met first (text order against key order), and nesting under unknown keys.
TEST(Readers, DifferOnlyWhereTheFormatSaysSo) {
    // Worked differences: given "mode" twice, the parsed value keeps "sync", which then needs
    // "beats" and so fails differently. With "tempo": "x" before "sources": 5, the text reader
    // meets the tempo first, while the value reader reaches "sources" first. For 127 nested arrays
    // under an unknown key, the text reader skips them, but the parsed-value path refuses with a
    // recursion limit.
    const Difference cases[] = {
        {R"({"sources": [], "outputs": [], "tempo": 100, "tempo": 130})", "duplicate field `tempo`",
         ""},
        {with_sources(R"({"shape": ["sine"], "rate": {"mode": "free", "hz": 2, "hz": 3}})"),
         "duplicate field `hz`", ""},
        {with_sources(R"({"shape": ["sine"], "rate": {"mode": "free", "mode": "sync", "hz": 2}})"),
         "duplicate field `mode`", "missing field `beats`"},
        {"[[], [], [], 120, 5]", "trailing characters",
         "invalid length 5, expected fewer elements in array"},
        {with_outputs(R"({"cc": 1, "volts": [1, 2, 3]})"), "trailing characters",
         "invalid length 3, expected fewer elements in array"},
        {with_outputs(R"({"cc": 1, "quantize": ["major", 0, null, 1]})"), "trailing characters",
         "invalid length 4, expected fewer elements in array"},
        {with_outputs(R"({"cc": 7, "message": 1})"), "expected value",
         "invalid type: integer `1`, expected string or map"},
        {with_outputs(R"({"cc": 7, "message": {}})"), "expected value",
         "invalid value: map, expected map with a single key"},
        {R"({"tempo": "x", "sources": 5, "outputs": []})",
         "invalid type: string \"x\", expected f32",
         "invalid type: integer `5`, expected a sequence"},
        {R"({"sources": [], "outputs": [], "x": )" + std::string(127, '[') + std::string(127, ']') +
             "}",
         "", "recursion limit exceeded"},
    };
    // Each side is checked on its own, so one case can require the text reader to refuse while the
    // parsed-value reader accepts, or the other way round.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto from_text = Patch::from_json_text(c.text);
        if (*c.text_message) {
            ASSERT_FALSE(from_text.ok());
            EXPECT_EQ(from_text.error().message, c.text_message);
        } else {
            EXPECT_TRUE(from_text.ok()) << from_text.error();
        }
        auto from_value = read_as_value(c.text);
        if (*c.value_message) {
            ASSERT_FALSE(from_value.ok());
            EXPECT_EQ(from_value.error().message, c.value_message);
        } else {
            EXPECT_TRUE(from_value.ok()) << from_value.error();
        }
    }
}

// Confirms the duplicate-key rule directly: the later 130 wins over the earlier 100, where the
// text reader would refuse.
TEST(ValueReader, KeepsTheLastOfRepeatedKeys) {
    auto read = read_as_value(R"({"sources": [], "outputs": [], "tempo": 100, "tempo": 130})");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->tempo, 130.0f);
}

} // namespace

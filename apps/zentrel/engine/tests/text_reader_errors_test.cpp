/*
 * Checks that Patch::from_json_text refuses bad patch text with an exact message and the position
 * of the byte at fault. Each case is parsed on its own, and the result must fail. Its error is
 * then compared whole, message and position together. One table writes positions as numbers. The
 * other marks the byte with a `|` that zentrel::testing::unmark strips, returning the clean text
 * and the position. A last test checks how an error renders that position after its message as
 * text.
 */
#include "marked_text.hpp"

#include <gtest/gtest.h>
#include <zentrel/patch.hpp>

namespace {

using zentrel::Patch;

// One refusal whose position is written out by hand, so its numbers must be recounted whenever its
// text changes.
struct PlacedRefusal {
    std::string text;
    const char* message;
    // Lines count from 1, and columns count bytes from 1 within the line. Column 0 means no byte
    // was read, as for the empty text at {1, 0}. After a line feed the count starts again, so the
    // text ending in a line feed and `x` is refused at {2, 1}, the `x` itself.
    json::Position position;
};

// The documented examples, with their positions as documented.
TEST(TextReader, RefusesTheDocumentedExamplesAtTheirPositions) {
    // Columns land on the byte that ends the offending part. `{"sources":[]}` is 14 bytes, so the
    // missing `outputs` is reported at column 14, its closing brace. For the same reason `{}` is
    // refused at column 2.
    const PlacedRefusal cases[] = {
        {"", "EOF while parsing a value", {1, 0}},
        {"{}", "missing field `sources`", {1, 2}},
        {R"({"sources":[]})", "missing field `outputs`", {1, 14}},
        {R"({"sources": [], "outputs": [], "tempo": true})",
         "invalid type: boolean `true`, expected f32",
         {1, 44}},
        {R"({"sources": [], "outputs": [{"cc": 1.0}]})",
         "invalid type: floating point `1.0`, expected u8",
         {1, 38}},
        {R"({"sources": [], "outputs": [{"cc": 300}]})",
         "invalid value: integer `300`, expected u8",
         {1, 38}},
        {R"({"sources": [], "outputs": [{"cc": 7, "message": 1}]})", "expected value", {1, 50}},
        {R"({"sources": [], "outputs": [], "tempo": 120,})", "trailing comma", {1, 45}},
        {"{\"sources\": [], \"outputs\": []}\nx", "trailing characters", {2, 1}},
        {R"({"sources": [], "outputs": [], "routes": [{"from": 0, "amount": 1, "to": "output"}]})",
         "missing field `index`",
         {1, 82}},
        {"\xEF\xBB\xBF{\"sources\": [], \"outputs\": []}", "expected value", {1, 1}},
    };
    // Cases share no state, so each one passes or fails on its own input alone.
    for (const auto& c : cases) {
        // Labels any failure in this pass with the input text, since several cases share the same
        // message, such as `expected value`.
        SCOPED_TRACE(c.text);
        auto read = Patch::from_json_text(c.text);
        // ASSERT leaves the whole test when a parse succeeds, so error() is read only from a
        // failed result. Any later cases are then not run.
        ASSERT_FALSE(read.ok());
        // The braced Error sits in extra parentheses because the comma inside it would otherwise
        // split the macro's arguments. Equality covers both message and position, so a right
        // message at a wrong byte still fails.
        EXPECT_EQ(read.error(), (json::Error{c.message, c.position}));
    }
}

// One refusal whose position comes from a marker inside the text itself, so editing the text moves
// the expected position with it.
struct MarkedRefusal {
    std::string marked; // the text, with `|` after the byte the error points at
    // Compared exactly as stored, except the unknown `Sine` shape message, which is completed at
    // run time.
    const char* message;
};

// The full list of shape names expected after an unknown shape. Its table entry keeps only the
// message up to `expected `, and the marked test appends this list before comparing.
const char* const shape_names =
    "one of `sine`, `triangle`, `saw`, `sawDown`, `sawUp`, `square`, `sampleHold`, "
    "`smoothRandom`, `morph`, `drawn`, `field`, `pendulum`, `lorenz`, `cvIn`, `wander`";

// Every kind of error, each at the byte its kind points at: a syntax error at the byte that
// broke the syntax; an error in a value read from the text at its last byte, or at the byte
// before an array or object refused for its kind; a missing or repeated key, a short array form
// and anything read from collected keys where the innermost open reader stops.
const MarkedRefusal marked_refusals[] = {
    // Syntax.
    {"   \n |", "EOF while parsing a value"},
    {R"({"sources": [], "outputs": []} {|})", "trailing characters"},
    {R"({"sources": [], "outputs": [], "tempo": 1e400|})", "number out of range"},
    {R"({"sources": [], "outputs": [], "x": [1 2|]})", "expected `,` or `]`"},
    {R"({"sources": [], "outputs": [], "tempo" 1|})", "expected `:`"},
    {R"({"sources": [], "outputs": [], 5|: 1})", "key must be a string"},
    {R"({"sources": [], "outputs": [] "|tempo": 1})", "expected `,` or `}`"},
    {R"({"sources": [], "outputs": [{"cc": 7},]|})", "trailing comma"},
    {R"({"sources": [], "outputs": [{"cc": 7} {|}]})", "expected `,` or `]`"},
    {R"({"sources": [], "outputs": [{"cc": 7}|)", "EOF while parsing a list"},
    {R"({"sources": [], "outputs": [{"cc": 7|)", "EOF while parsing an object"},
    {R"({"sources": [], "outputs": [{"cc": |)", "EOF while parsing a value"},
    {R"({"sources": [], "outputs": [], "name": "ab|)", "EOF while parsing a string"},
    {R"({"sources": [], "outputs": [], "tempo": trux|})", "expected ident"},
    {R"({"sources": [], "outputs": [], "tempo": 01|})", "invalid number"},
    {R"({"sources": [], "outputs": [], "x": "\q|"})", "invalid escape"},
    {R"({"sources": [], "outputs": [], "x": "\uD800"|})", "unexpected end of hex escape"},
    {R"({"sources": [], "outputs": [], "x": "\uD800\u0041|"})",
     "lone leading surrogate in hex escape"},
    {"{\"sources\": [], \"outputs\": [], \"x\": \"\xC3\x28|\"}", "invalid unicode code point"},
    {"{\"sources\": [], \"outputs\": [], \"x\": \"a\t|b\"}",
     "control character (\\u0000-\\u001F) found while parsing a string"},
    // Missing keys: at the closing brace or bracket.
    {R"({"sources": [{}|], "outputs": []})", "missing field `shape`"},
    {R"({"sources": [{"shape": ["sine"]}|], "outputs": []})", "missing field `rate`"},
    {R"({"sources": [], "outputs": [{"channel": 1}| ]})", "missing field `cc`"},
    {R"({"sources": [], "outputs": [{"cc": 1, "quantize": {"root": 2}|}]})",
     "missing field `scale`"},
    {R"({"sources": [], "outputs": [{"cc": 1, "quantize": ["scala", 0, {"name": "t"}|]}]})",
     "missing field `cents`"},
    // Repeated keys read from the text: at the last byte before the colon.
    {R"({"sources": [], "tempo": 1, "outputs": [], "tempo" |: 1})", "duplicate field `tempo`"},
    {R"({"tempo": 120, "tempo"|: 120, "sources": [], "outputs": []})", "duplicate field `tempo`"},
    {R"({"sources": [], "outputs": [], "routes": [{"from": 0, "from"|: 0, "amount": 1}]})",
     "duplicate field `from`"},
    {R"({"sources": [{"shape": ["sine"], "rate": {"mode": "free", "mode"|: "sync", "hz": 2}}], "outputs": []})",
     "duplicate field `mode`"},
    // Repeated keys of a variant or target, found in the collected keys.
    {R"({"sources": [], "outputs": [], "routes": [{"from": 0, "to": "output", "index": 0, "amount": 1, "to": "output"}|]})",
     "duplicate field `to`"},
    {R"({"sources": [], "outputs": [], "routes": [{"to": "output", "index": 0, "from": 0, "index": 1, "amount": 1}|]})",
     "duplicate field `index`"},
    {R"({"sources": [{"shape": ["sine"], "rate": {"mode": "free", "hz": 2, "hz": 3}|}], "outputs": []})",
     "duplicate field `hz`"},
    {R"({"sources": [], "outputs": [{"cc": 1, "dest": {"kind": "cv", "port": {"type": "channel", "type": "channel", "index": 1}}|}]})",
     "duplicate field `type`"},
    // Names.
    {R"({"sources": [{"shape": {"kind": "Sine"|}, "rate": ["free", 1]}], "outputs": []})",
     "unknown variant `Sine`, expected "},
    {R"({"sources": [{"shape": ["sine"], "rate": {"mode": "Free"|, "hz": 2}}], "outputs": []})",
     "unknown variant `Free`, expected `free` or `sync`"},
    {R"({"sources": [], "outputs": [{"cc": 1, "message": "Bend"|}]})",
     "unknown variant `Bend`, expected one of `cc`, `bend`, `pressure`"},
    {R"({"sources": [], "outputs": [{"cc": 1, "message": {"Bend"|: null}}]})",
     "unknown variant `Bend`, expected one of `cc`, `bend`, `pressure`"},
    {R"({"sources": [], "outputs": [{"cc": 1, "quantize": {"scale": "majr"|}}]})",
     "unknown variant `majr`, expected one of `chromatic`, `major`, `minor`, `harmonicMinor`, "
     "`dorian`, `phrygian`, `lydian`, `mixolydian`, `pentatonicMajor`, `pentatonicMinor`, "
     "`blues`, `wholeTone`, `scala`"},
    {R"({"sources": [], "outputs": [], "routes": [{"from": 0, "amount": 1, "to": "source", "index": 0, "param": "Depth"}|]})",
     "unknown variant `Depth`, expected one of `rate`, `depth`, `offset`, `phase`, `a`, `b`, "
     "`spread`, `smooth`, `rough`"},
    {R"({"sources": [{"shape": {"kind": "field", "motion": "Drift"}|, "rate": ["free", 1]}], "outputs": []})",
     "unknown variant `Drift`, expected one of `drift`, `flow`, `spin`, `rain`, `wave`, `cells`"},
    {R"({"sources": [], "outputs": [{"cc": 1, "dest": {"kind": "cv", "port": {"type": "chanel", "index": 1}}|}]})",
     "unknown variant `chanel`, expected `channel` or `expander`"},
    {R"({"sources": [], "outputs": [], "routes": [{"from": 0, "amount": 1, "to": "out"}|]})",
     "unknown variant `out`, expected `source` or `output`"},
    // Values of the wrong kind or out of range.
    {"null|", "invalid type: null, expected struct Patch"},
    {R"("x"|)", "invalid type: string \"x\", expected struct Patch"},
    {R"({"sources": [], "outputs": [], "routes": [|[]]})",
     "invalid type: sequence, expected struct Route"},
    {R"({"sources": [], "outputs": [], "routes": |{}})", "invalid type: map, expected a sequence"},
    {R"({"sources": [], "outputs": [], "routes": null|})",
     "invalid type: null, expected a sequence"},
    {R"({"sources": [{"shape": 5|, "rate": ["free", 1]}], "outputs": []})",
     "invalid type: integer `5`, expected internally tagged enum Shape"},
    {R"({"sources": [], "outputs": [{"cc": 1, "dest": "x"|}]})",
     "invalid type: string \"x\", expected internally tagged enum Dest"},
    {R"({"sources": [], "outputs": [{"cc": 1, "signal": false|}]})",
     "invalid type: boolean `false`, expected internally tagged enum Signal"},
    {R"({"sources": [{"shape": {"kind": 2|}, "rate": ["free", 1]}], "outputs": []})",
     "invalid type: integer `2`, expected variant identifier"},
    {R"({"sources": [{"shape": {"kind": |["sine"]}, "rate": ["free", 1]}], "outputs": []})",
     "invalid type: sequence, expected variant identifier"},
    {R"({"sources": [], "outputs": [], "routes": [{"from": -1|, "amount": 1, "to": 1}]})",
     "invalid value: integer `-1`, expected usize"},
    {R"({"sources": [], "outputs": [], "routes": [{"from": 0, "tap": 2.0|, "amount": 1}]})",
     "invalid type: floating point `2.0`, expected usize"},
    {R"({"sources": [], "outputs": [{"cc": 1, "channel": -0|}]})",
     "invalid type: floating point `-0.0`, expected u8"},
    {R"({"sources": [], "outputs": [{"cc": 1, "channel": 256|}]})",
     "invalid value: integer `256`, expected u8"},
    {R"({"sources": [], "outputs": [{"cc": "7"|}]})", "invalid type: string \"7\", expected u8"},
    {R"({"sources": [], "outputs": [{"cc": 100000000000000000000|}]})",
     "invalid type: floating point `1e20`, expected u8"},
    {R"({"sources": [], "outputs": [{"cc": 1, "enabled": 1|}]})",
     "invalid type: integer `1`, expected a boolean"},
    {R"({"sources": [], "outputs": [], "tempo": "120"|})",
     "invalid type: string \"120\", expected f32"},
    {R"({"sources": [], "outputs": [], "tempo": |{}})", "invalid type: map, expected f32"},
    {R"({"sources": [], "outputs": [{"cc": 1, "hold": "1"|}]})",
     "invalid type: string \"1\", expected f32"},
    {R"({"sources": [], "outputs": [{"cc": 1, "quantize": 1|}]})",
     "invalid type: integer `1`, expected struct Quantize"},
    {R"({"sources": [], "outputs": [{"cc": 1, "quantize": {"scale": "scala", "tuning": true|}}]})",
     "invalid type: boolean `true`, expected struct Tuning"},
    {R"({"sources": [], "outputs": [{"cc": 1, "quantize": {"scale": "scala", "tuning": {"name": 5|, "cents": []}}}]})",
     "invalid type: integer `5`, expected a string"},
    // Array forms and volts.
    {"[]|", "invalid length 0, expected struct Patch with 4 elements"},
    {"[[]]|", "invalid length 2, expected struct Patch with 4 elements"},
    {R"({"sources": [[]|], "outputs": []})",
     "invalid length 1, expected struct Source with 13 elements"},
    {R"({"sources": [[true, {"kind": "sine"}]|], "outputs": []})",
     "invalid length 2, expected struct Source with 13 elements"},
    {R"({"sources": [], "outputs": [[true, 0]|]})",
     "invalid length 2, expected struct Output with 14 elements"},
    {R"({"sources": [], "outputs": [{"cc": 1, "quantize": ["scala", 0, ["t", [], 1|]]}]})",
     "trailing characters"},
    {R"({"sources": [], "outputs": [{"cc": 1, "volts": [5]|}]})",
     "invalid length 1, expected an array of length 2"},
    {R"({"sources": [], "outputs": [{"cc": 1, "volts": [0, 10, 2|0]}]})", "trailing characters"},
    {R"({"sources": [], "outputs": [{"cc": 1, "volts": [0, 10,]|}]})", "trailing comma"},
    {R"({"sources": [], "outputs": [{"cc": 1, "volts": |{"low": 0, "high": 1}}]})",
     "invalid type: map, expected an array of length 2"},
    // Variants, read from their collected keys: at the closing brace or bracket.
    {R"({"sources": [{"shape": ["sine"], "rate": ["free"]|}], "outputs": []})",
     "invalid length 0, expected struct variant Rate::Free with 1 element"},
    {R"({"sources": [{"shape": ["sine"], "rate": ["free", 2, 3]|}], "outputs": []})",
     "invalid length 2, expected 1 element in sequence"},
    {R"({"sources": [{"shape": ["sine"], "rate": []|}], "outputs": []})", "missing field `mode`"},
    {R"({"sources": [{"shape": ["sine"], "rate": {"hz": 2}|}], "outputs": []})",
     "missing field `mode`"},
    {R"({"sources": [{"shape": ["sine", 1]|, "rate": ["free", 1]}], "outputs": []})",
     "invalid length 1, expected 0 elements in sequence"},
    {R"({"sources": [{"shape": {"kind": "drawn", "table": 5}|, "rate": ["free", 1]}], "outputs": []})",
     "invalid type: integer `5`, expected a sequence"},
    {R"({"sources": [{"shape": {"kind": "drawn", "table": [1, "x"]}|, "rate": ["free", 1]}], "outputs": []})",
     "invalid type: string \"x\", expected f32"},
    {R"({"sources": [{"shape": {"kind": "drawn"}|, "rate": ["free", 1]}], "outputs": []})",
     "missing field `table`"},
    {R"({"sources": [], "outputs": [{"cc": 1, "dest": {"kind": "cv"}|}]})", "missing field `port`"},
    {R"({"sources": [], "outputs": [{"cc": 1, "dest": {"kind": "gate", "port": {"type": "expander", "header": 1}}|}]})",
     "missing field `output`"},
    {R"({"sources": [], "outputs": [{"cc": 1, "dest": {"port": {"type": "channel", "index": 256}, "kind": "cv"}|}]})",
     "invalid value: integer `256`, expected u8"},
    {R"({"sources": [], "outputs": [{"cc": 1, "dest": ["cv", {"type": "channel", "index": 1.0}]|}]})",
     "invalid type: floating point `1.0`, expected u8"},
    {R"({"sources": [], "outputs": [{"cc": 1, "dest": ["gate", [2, 1]]|}]})",
     "invalid value: integer `2`, expected variant index 0 <= i < 2"},
    {R"({"sources": [], "outputs": [{"cc": 1, "dest": ["gate", 7]|}]})",
     "invalid type: integer `7`, expected internally tagged enum Port"},
    {R"({"sources": [], "outputs": [{"cc": 1, "signal": {"kind": "clock"}|}]})",
     "missing field `ppqn`"},
    // A route's target, read from the route's collected keys: at the route's closing brace.
    {R"({"sources": [], "outputs": [], "routes": [{"from": 0, "amount": 1, "to": 2, "index": 0}|]})",
     "invalid value: integer `2`, expected variant index 0 <= i < 2"},
    {R"({"sources": [], "outputs": [], "routes": [{"from": 0, "amount": 1, "to": -1}|]})",
     "invalid type: integer `-1`, expected variant identifier"},
    {R"({"sources": [], "outputs": [], "routes": [{"from": 0, "amount": 1}|]})",
     "missing field `to`"},
    {R"({"sources": [], "outputs": [], "routes": [{"tap": 1}|]})", "missing field `from`"},
    {R"({"sources": [], "outputs": [], "routes": [{"from": 1}|]})", "missing field `amount`"},
    {R"({"sources": [], "outputs": [], "routes": [{"from": 0, "amount": 1, "to": "source", "index": 1}|]})",
     "missing field `param`"},
    {R"({"sources": [], "outputs": [], "routes": [{"from": 0, "amount": 1, "to": "source", "index": 1, "param": 3}|]})",
     "invalid type: integer `3`, expected string or map"},
    {R"({"sources": [], "outputs": [], "routes": [{"from": 0, "amount": 1, "to": "source", "index": 1, "param": {"depth": 1}}|]})",
     "invalid type: integer `1`, expected unit"},
    {R"({"sources": [], "outputs": [], "routes": [{"from": 0, "amount": 1, "to": "source", "index": 1, "param": {}}|]})",
     "invalid value: map, expected map with a single key"},
    {R"({"sources": [], "outputs": [], "routes": [{"from": 0, "amount": 1, "to": "source", "index": 1, "param": {"depth": null, "depth": null}}|]})",
     "invalid value: map, expected map with a single key"},
    // The one-key form of a plain enumeration read from the text.
    {R"({"sources": [], "outputs": [{"cc": 1, "message": {"bend": |{}}}]})",
     "invalid type: map, expected unit"},
    {R"({"sources": [], "outputs": [{"cc": 1, "message": {"bend": 1|}}]})",
     "invalid type: integer `1`, expected unit"},
    {R"({"sources": [], "outputs": [{"cc": 1, "message": {}|}]})", "expected value"},
    {R"({"sources": [], "outputs": [{"cc": 1, "message": {"bend": null,| "cc": null}}]})",
     "expected value"},
    {R"({"sources": [], "outputs": [{"cc": 1, "message": {5|: null}}]})", "key must be a string"},
    {R"({"sources": [], "outputs": [{"cc": 1, "message": {"bend" n|ull}}]})", "expected `:`"},
    {R"({"sources": [], "outputs": [{"cc": 1, "message": n|ull}]})", "expected value"},
    {R"({"sources": [], "outputs": [{"cc": 1, "quantize": {"scale": [|"major"]}}]})",
     "expected value"},
    // Columns count bytes, line feeds start lines, a carriage return is an ordinary byte.
    {"{\"sources\": [],\r\n \"outputs\": [{\"cc\": 7, \"x\": \"\xC3\xA9\"}],\r\n \"tempo\": "
     "\"fast\"|}",
     "invalid type: string \"fast\", expected f32"},
    {"{\"sources\": [], \"outputs\": [{\"x\": \"\xE2\x82\xAC\xE2\x82\xAC\", \"cc\": 1.5|}]}",
     "invalid type: floating point `1.5`, expected u8"},
};

TEST(TextReader, RefusesEachKindOfErrorAtItsByte) {
    for (const auto& c : marked_refusals) {
        // Removes the marker and yields the text to parse together with the line and column of the
        // byte just before the marker.
        const auto [text, position] = zentrel::testing::unmark(c.marked);
        // Traces the clean text, the one the reader actually parsed, rather than the marked one.
        SCOPED_TRACE(text);
        // A std::string copy is needed because one message is extended below, while the table
        // holds only pointers to literals.
        std::string message = c.message;
        // Matching the whole stored prefix singles out that one case; every other message is
        // compared as stored.
        if (message == "unknown variant `Sine`, expected ") message += shape_names;
        auto read = Patch::from_json_text(text);
        // As in the first test, a parse that succeeds ends the test here before error() is read.
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error(), (json::Error{message, position}));
    }
}

// An error rendered as text is its message followed by ` at line L column C`, using the same
// numbers the Error holds.
TEST(TextReader, ErrorTextAppendsLineAndColumn) {
    auto read = Patch::from_json_text(R"({"sources":[]})");
    ASSERT_FALSE(read.ok());
    // The Error here is {"missing field `outputs`", {1, 14}}, the same case the first table lists,
    // so both numbers appear unchanged in the text.
    EXPECT_EQ(read.error().text(), "missing field `outputs` at line 1 column 14");
}

} // namespace

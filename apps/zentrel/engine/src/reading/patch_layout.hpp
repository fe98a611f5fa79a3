/*
 * Describes at compile time how each patch type maps to JSON. Layout specializations give the
 * ordered keys of records and struct variants, Tagged ones give the tag key and names of
 * internally tagged enums, and Plain ones give the names of enums whose values carry no keys. The
 * concepts at the end decide which NodeReader::read overload a type takes by testing which members
 * its specializations define, so adding `expected` to a Layout makes the type a Record and adding
 * `rest` makes it collect unknown keys. for_each_key walks the key tuples and allows at most 32
 * keys per type.
 */
#pragma once

#include "reader_errors.hpp"
#include "zentrel/patch.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>

namespace zentrel::reading {

// One key of a record or of a struct variant: its JSON name, the field it fills, and whether it
// must be present (otherwise the field keeps the value of a default-constructed record).
template <class O, class T>
struct Key {
    using Owner = O;
    // key_position compares this for exact equality with each entry's key. An entry that matches
    // no name is skipped, or for a route it is passed on as rest.
    std::string_view name;
    // Applied as out.*member to the object being filled, so the owner must be the type whose keys
    // tuple is being walked.
    T Owner::*member;
    // An absent required key fails in check_required for the object form. For an array form that
    // ends before the key, read_elements reports it as an invalid length.
    bool required;
};

// Both helpers deduce Owner and T from the member pointer, so a key's field type is always the
// member's declared type.
template <class Owner, class T>
constexpr Key<Owner, T> required(std::string_view name, T Owner::*member) {
    return {name, member, true};
}

template <class Owner, class T>
constexpr Key<Owner, T> defaulted(std::string_view name, T Owner::*member) {
    return {name, member, false};
}

// Records and struct variants: `keys` in declaration order, which is also the order of the
// array form; `length`, what a too short array form expected. Records add `expected`, what a
// value of the wrong kind expected, and which forms they take; a route also hands every other
// key to its target (`rest`). Unit variants have no layout.
template <class T>
struct Layout {};

// Mixin for records that accept both an object and an array of their fields in key order.
struct ObjectOrArray {
    static constexpr bool object_form = true;
    static constexpr bool array_form = true;
};

template <>
struct Layout<Patch> : ObjectOrArray {
    static constexpr std::string_view expected = "struct Patch";
    // Worked case: the array form [s] reads sources, lets routes keep its value, then reaches
    // required outputs at position 2 and fails with an invalid length and this text, although an
    // array of 3 is already accepted.
    static constexpr std::string_view length = "struct Patch with 4 elements";
    // Only sources and outputs must be present. routes and tempo may be left out of an object or
    // fall past the end of an array.
    static constexpr auto keys =
        std::tuple{required("sources", &Patch::sources), defaulted("routes", &Patch::routes),
                   required("outputs", &Patch::outputs), defaulted("tempo", &Patch::tempo)};
};

template <>
struct Layout<Source> : ObjectOrArray {
    static constexpr std::string_view expected = "struct Source";
    // An array shorter than 3 elements stops at required shape or rate. The other eleven keys may
    // be left out of an object or fall past the end of an array.
    static constexpr std::string_view length = "struct Source with 13 elements";
    static constexpr auto keys = std::tuple{defaulted("enabled", &Source::enabled),
                                            required("shape", &Source::shape),
                                            required("rate", &Source::rate),
                                            defaulted("phase", &Source::phase),
                                            defaulted("a", &Source::a),
                                            defaulted("b", &Source::b),
                                            defaulted("spread", &Source::spread),
                                            defaulted("depth", &Source::depth),
                                            defaulted("offset", &Source::offset),
                                            defaulted("unipolar", &Source::unipolar),
                                            defaulted("smooth", &Source::smooth),
                                            defaulted("rough", &Source::rough),
                                            defaulted("bits", &Source::bits)};
};

template <>
struct Layout<Route> {
    // Object form only: an array given for a route fails as an invalid type with `expected`, and
    // with no array form it needs no `length`.
    static constexpr bool object_form = true;
    static constexpr bool array_form = false;
    static constexpr std::string_view expected = "struct Route";
    static constexpr auto keys =
        std::tuple{required("from", &Route::from), defaulted("tap", &Route::tap),
                   required("amount", &Route::amount)};
    // Makes Route a CollectsRest type. Entries matching none of from, tap and amount are gathered
    // and, once the required keys have been checked, read as the tagged target, so a route's `to`
    // entry and that alternative's keys fill target.
    static constexpr auto rest = &Route::target;
};

template <>
struct Layout<Output> : ObjectOrArray {
    static constexpr std::string_view expected = "struct Output";
    static constexpr std::string_view length = "struct Output with 14 elements";
    // cc at position 2 is the only required key, so an array form needs at least 3 elements. The
    // JSON name gateVolts differs from the member gate_volts, and matching uses only the name.
    static constexpr auto keys = std::tuple{defaulted("enabled", &Output::enabled),
                                            defaulted("channel", &Output::channel),
                                            required("cc", &Output::cc),
                                            defaulted("fine", &Output::fine),
                                            defaulted("message", &Output::message),
                                            defaulted("bipolar", &Output::bipolar),
                                            defaulted("offset", &Output::offset),
                                            defaulted("dest", &Output::dest),
                                            defaulted("signal", &Output::signal),
                                            defaulted("volts", &Output::volts),
                                            defaulted("threshold", &Output::threshold),
                                            defaulted("gateVolts", &Output::gate_volts),
                                            defaulted("quantize", &Output::quantize),
                                            defaulted("hold", &Output::hold)};
};

template <>
struct Layout<Quantize> : ObjectOrArray {
    static constexpr std::string_view expected = "struct Quantize";
    // scale comes first and is required, so an empty array form fails at once.
    static constexpr std::string_view length = "struct Quantize with 3 elements";
    static constexpr auto keys =
        std::tuple{required("scale", &Quantize::scale), defaulted("root", &Quantize::root),
                   defaulted("tuning", &Quantize::tuning)};
};

template <>
struct Layout<Tuning> : ObjectOrArray {
    static constexpr std::string_view expected = "struct Tuning";
    // name may be left out of the object form, but an array form must reach cents at position 1.
    static constexpr std::string_view length = "struct Tuning with 2 elements";
    static constexpr auto keys =
        std::tuple{defaulted("name", &Tuning::name), required("cents", &Tuning::cents)};
};

template <>
struct Layout<Volts> {
    // Array form only, so an object is refused as an invalid type with `expected`. Both keys are
    // required, so a single element fails on high. A third element is refused with the Record
    // reader's too-long text, after low and high are read.
    static constexpr bool object_form = false;
    static constexpr bool array_form = true;
    static constexpr std::string_view expected = "an array of length 2";
    static constexpr std::string_view length = "an array of length 2";
    static constexpr auto keys =
        std::tuple{required("low", &Volts::low), required("high", &Volts::high)};
};

template <>
struct Layout<Rate::Free> {
    // Variant layouts carry no `expected`, so they are not Records and are read only as
    // alternatives of their tagged enum. In the tag-first array, a tag followed by nothing fails
    // on hz with this text. A tag followed by two values fails after hz is read, expecting "1
    // element in sequence".
    static constexpr std::string_view length = "struct variant Rate::Free with 1 element";
    static constexpr auto keys = std::tuple{required("hz", &Rate::Free::hz)};
};

template <>
struct Layout<Rate::Sync> {
    static constexpr std::string_view length = "struct variant Rate::Sync with 1 element";
    static constexpr auto keys = std::tuple{required("beats", &Rate::Sync::beats)};
};

template <>
struct Layout<Shape::Drawn> {
    static constexpr std::string_view length = "struct variant Shape::Drawn with 1 element";
    static constexpr auto keys = std::tuple{required("table", &Shape::Drawn::table)};
};

// Every key of these two has a default, so their array forms are never too short.
template <>
struct Layout<Shape::Field> {
    // This empty text is reached only through length_text for a required key, and this variant has
    // none.
    static constexpr std::string_view length = "";
    static constexpr auto keys = std::tuple{defaulted("motion", &Shape::Field::motion)};
};

template <>
struct Layout<Shape::CvIn> {
    static constexpr std::string_view length = "";
    static constexpr auto keys = std::tuple{defaulted("channel", &Shape::CvIn::channel)};
};

// A target has no array form.
template <>
struct Layout<Target::Source> {
    // Both keys are required. The JSON key index is also a key of Target::Output, and the tag
    // decides which alternative receives it.
    static constexpr auto keys = std::tuple{required("index", &Target::Source::index),
                                            required("param", &Target::Source::param)};
};

template <>
struct Layout<Target::Output> {
    static constexpr auto keys = std::tuple{required("index", &Target::Output::index)};
};

template <>
struct Layout<Port::Channel> {
    static constexpr std::string_view length = "struct variant Port::Channel with 1 element";
    static constexpr auto keys = std::tuple{required("index", &Port::Channel::index)};
};

template <>
struct Layout<Port::Expander> {
    // A tag-first array holding only a header fails on output with this text. One with three
    // values after the tag fails after both keys are read, expecting "2 elements in sequence".
    static constexpr std::string_view length = "struct variant Port::Expander with 2 elements";
    static constexpr auto keys = std::tuple{required("header", &Port::Expander::header),
                                            required("output", &Port::Expander::output)};
};

template <>
struct Layout<Dest::Cv> {
    static constexpr std::string_view length = "struct variant Dest::Cv with 1 element";
    static constexpr auto keys = std::tuple{required("port", &Dest::Cv::port)};
};

template <>
struct Layout<Dest::Gate> {
    static constexpr std::string_view length = "struct variant Dest::Gate with 1 element";
    static constexpr auto keys = std::tuple{required("port", &Dest::Gate::port)};
};

template <>
struct Layout<Signal::Clock> {
    // An object form of this variant with no ppqn fails with missing field `ppqn`. An array form
    // ending before it fails with this length text.
    static constexpr std::string_view length = "struct variant Signal::Clock with 1 element";
    static constexpr auto keys = std::tuple{required("ppqn", &Signal::Clock::ppqn)};
};

// Tagged enumerations: the tag key, what a value that is neither object nor array expected,
// the accepted names in the order errors list them, and whether the tag is read from collected
// keys (where the variant's number is accepted too). `variants` maps names to variants where
// aliases make them differ.
template <class T>
struct Tagged {};

template <>
struct Tagged<Rate> {
    // The tag is found wherever it stands among the entries. A second mode entry is a duplicate
    // field, and no mode at all is a missing field.
    static constexpr std::string_view key = "mode";
    static constexpr std::string_view expected = "internally tagged enum Rate";
    static constexpr bool from_collected_keys = false;
    static constexpr std::array<std::string_view, 2> names{"free", "sync"};
};

template <>
struct Tagged<Shape> {
    static constexpr std::string_view key = "kind";
    static constexpr std::string_view expected = "internally tagged enum Shape";
    static constexpr bool from_collected_keys = false;
    static constexpr std::array<std::string_view, 15> names{
        "sine",  "triangle", "saw",   "sawDown",  "sawUp",  "square", "sampleHold", "smoothRandom",
        "morph", "drawn",    "field", "pendulum", "lorenz", "cvIn",   "wander"};
    // One entry per name: sawDown and sawUp share saw's variant 2, so the 15 names reach variant
    // numbers 0 to 12, and wander at name position 14 maps to 12.
    static constexpr std::array<std::size_t, 15> variants{0, 1, 2, 2, 2,  3,  4, 5,
                                                          6, 7, 8, 9, 10, 11, 12};
};

template <>
struct Tagged<Target> {
    // Target has no `expected`. It is reached through Route::rest and read_tagged_entries, which
    // never use it, whereas the tagged-enum read overload names it.
    static constexpr std::string_view key = "to";
    static constexpr bool from_collected_keys = true;
    static constexpr std::array<std::string_view, 2> names{"source", "output"};
};

template <>
struct Tagged<Dest> {
    static constexpr std::string_view key = "kind";
    static constexpr std::string_view expected = "internally tagged enum Dest";
    static constexpr bool from_collected_keys = false;
    static constexpr std::array<std::string_view, 4> names{"midi", "midiNote", "cv", "gate"};
};

template <>
struct Tagged<Port> {
    // Port's tag key is type, unlike the kind or mode used by the others. Like Target, Port is
    // read from collected keys.
    static constexpr std::string_view key = "type";
    static constexpr std::string_view expected = "internally tagged enum Port";
    static constexpr bool from_collected_keys = true;
    static constexpr std::array<std::string_view, 2> names{"channel", "expander"};
};

template <>
struct Tagged<Signal> {
    static constexpr std::string_view key = "kind";
    static constexpr std::string_view expected = "internally tagged enum Signal";
    static constexpr bool from_collected_keys = false;
    static constexpr std::array<std::string_view, 4> names{"routed", "clock", "run", "reset"};
};

// Plain enumerations: the names in the order of the values, and whether the value is read from
// collected keys (where {"name": {}} stands for {"name": null} too).
template <class T>
struct Plain {};

template <>
struct Plain<Message> {
    // A Message is read as a bare name or as {"cc": null}. An object with two keys fails,
    // expecting "map with a single key", and {"cc": {}} is refused as an invalid type because this
    // flag is false.
    static constexpr bool from_collected_keys = false;
    static constexpr std::array<std::string_view, 3> names{"cc", "bend", "pressure"};
};

template <>
struct Plain<Scale> {
    static constexpr bool from_collected_keys = false;
    static constexpr std::array<std::string_view, 13> names{
        "chromatic", "major",     "minor",      "harmonicMinor",   "dorian",
        "phrygian",  "lydian",    "mixolydian", "pentatonicMajor", "pentatonicMinor",
        "blues",     "wholeTone", "scala"};
};

template <>
struct Plain<Param> {
    // Because this flag is true, {"rate": {}} is accepted as well as "rate" and {"rate": null}.
    static constexpr bool from_collected_keys = true;
    static constexpr std::array<std::string_view, 9> names{"rate", "depth",  "offset", "phase", "a",
                                                           "b",    "spread", "smooth", "rough"};
};

template <>
struct Plain<Motion> {
    static constexpr bool from_collected_keys = true;
    static constexpr std::array<std::string_view, 6> names{"drift", "flow", "spin",
                                                           "rain",  "wave", "cells"};
};

// Tested by `expected` alone. Every Layout here that has `expected` also defines object_form and
// array_form, which the Record read overload needs.
template <class T>
concept Record = requires {
    Layout<T>::expected;
};
template <class T>
concept TaggedEnum = requires {
    Tagged<T>::key;
};
template <class T>
concept PlainEnum = requires {
    Plain<T>::names;
};
// Only Route defines rest, so only Route gathers unknown keys instead of skipping them.
template <class T>
concept CollectsRest = requires {
    Layout<T>::rest;
};

} // namespace zentrel::reading

/*
 * Tests QuantizerTable::build, which turns a Quantize setting into a list of steps and returns the
 * period those steps repeat in, both measured in octaves. Twelve-tone scales give their semitones
 * divided by 12, with period 1, and ignore any tuning. Scala scales take the last cents value as
 * the period (divided by 1200), and the earlier values become sorted, deduplicated steps after an
 * implicit 0. Steps are kept only if they are finite, positive and below the period. A tuning with
 * no usable period falls back to the chromatic table. Most tests reuse one table across cases, so
 * each build must replace the previous entries.
 */
#include "zentrel/quantizer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace zentrel {
namespace {

using ::testing::ElementsAreArray;

// Copies the stored entries into a vector so the gmock matchers can compare them element by
// element.
std::vector<float> entries(const QuantizerTable& table) {
    return {table.entries().begin(), table.entries().end()};
}

// A Scala setting at root 0. The tuning name "t" plays no part in any expectation.
Quantize scala(std::vector<float> cents) {
    return Quantize{.scale = Scale::Scala, .root = 0, .tuning = Tuning{"t", std::move(cents)}};
}

TEST(QuantizerTable, TwelveToneScalesAreTheirSemitonesInTwelfths) {
    struct Case {
        Scale scale;
        std::vector<int> semitones;
    };
    const Case cases[] = {
        {Scale::Chromatic, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {Scale::Major, {0, 2, 4, 5, 7, 9, 11}},
        {Scale::Minor, {0, 2, 3, 5, 7, 8, 10}},
        {Scale::HarmonicMinor, {0, 2, 3, 5, 7, 8, 11}},
        {Scale::Dorian, {0, 2, 3, 5, 7, 9, 10}},
        {Scale::Phrygian, {0, 1, 3, 5, 7, 8, 10}},
        {Scale::Lydian, {0, 2, 4, 6, 7, 9, 11}},
        {Scale::Mixolydian, {0, 2, 4, 5, 7, 9, 10}},
        {Scale::PentatonicMajor, {0, 2, 4, 7, 9}},
        {Scale::PentatonicMinor, {0, 3, 5, 7, 10}},
        {Scale::Blues, {0, 3, 5, 6, 7, 10}},
        {Scale::WholeTone, {0, 2, 4, 6, 8, 10}},
    };
    // One table serves every case, so a case passes only if build overwrites what the previous
    // case stored.
    QuantizerTable table;
    for (const Case& c : cases) {
        std::vector<float> expected;
        for (const int s : c.semitones)
            expected.push_back(static_cast<float>(s) / 12.0f);
        // A tuning on a twelve-tone scale is ignored.
        EXPECT_EQ(table.build(Quantize{.scale = c.scale, .root = 5, .tuning = Tuning{"x", {700}}}),
                  1.0f);
        // The entries start at 0 even though root is 5, so the root does not shift the stored
        // table. The scale's number is printed on failure to identify the case.
        EXPECT_THAT(entries(table), ElementsAreArray(expected)) << static_cast<int>(c.scale);
    }
}

TEST(QuantizerTable, MajorIsTheDocumentedList) {
    QuantizerTable table;
    EXPECT_EQ(table.build(Quantize{.scale = Scale::Major, .root = 0, .tuning = std::nullopt}),
              1.0f);
    EXPECT_THAT(entries(table), ElementsAreArray({0.0f, 2.0f / 12, 4.0f / 12, 5.0f / 12, 7.0f / 12,
                                                  9.0f / 12, 11.0f / 12}));
}

// Worked cases: for {100, 1200, 700} the period is 700/1200, and 1200 is dropped as a step because
// it is not below the period. For {700, 100, 1200, 100} the period is 100/1200, and no step lies
// strictly between 0 and it. For {-100, 0, 50, 1200} the negative value goes, and 0 merges with
// the implicit 0.
TEST(QuantizerTable, ScalaTuningsGiveSortedStepsBelowTheirPeriod) {
    struct Case {
        std::vector<float> cents;
        float period;
        std::vector<float> table;
    };
    const Case cases[] = {
        {{100, 200, 1200}, 1.0f, {0.0f, 100.0f / 1200, 200.0f / 1200}},
        // Sorted, the duplicate removed.
        {{700, 100, 100, 1200}, 1.0f, {0.0f, 100.0f / 1200, 700.0f / 1200}},
        // The last value is the period even when it repeats an earlier step.
        {{700, 100, 1200, 100}, 100.0f / 1200, {0.0f}},
        // The last value is the period even when it is not the largest.
        {{100, 1200, 700}, 700.0f / 1200, {0.0f, 100.0f / 1200}},
        {{1200}, 1.0f, {0.0f}},
        {{1900}, 1.5833334f, {0.0f}},
        {{-100, 0, 50, 1200}, 1.0f, {0.0f, 50.0f / 1200}},
        // Non-finite steps are left out.
        {{std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(), 300,
          1200},
         1.0f,
         {0.0f, 300.0f / 1200}},
    };
    QuantizerTable table;
    for (const Case& c : cases) {
        // Both the period and the entries are compared with exact float equality, so build must
        // divide by 1200 as a float. For example, 1900 cents must give exactly 1.5833334f.
        EXPECT_EQ(table.build(scala(c.cents)), c.period) << ::testing::PrintToString(c.cents);
        EXPECT_THAT(entries(table), ElementsAreArray(c.table)) << ::testing::PrintToString(c.cents);
    }
}

// Each case lacks a usable period: no tuning, an empty list, or a last value that is zero,
// negative, infinite or NaN. It also covers a positive last value such as denorm_min or 5e-43
// whose division by 1200 underflows to 0.
TEST(QuantizerTable, ScalaWithoutAUsableTuningIsChromatic) {
    const std::vector<float> chromatic{0.0f,      1.0f / 12, 2.0f / 12,  3.0f / 12,
                                       4.0f / 12, 5.0f / 12, 6.0f / 12,  7.0f / 12,
                                       8.0f / 12, 9.0f / 12, 10.0f / 12, 11.0f / 12};
    const Quantize cases[] = {
        Quantize{.scale = Scale::Scala, .root = 0, .tuning = std::nullopt},
        scala({}),
        scala({100, 0}),
        scala({100, -1200}),
        scala({100, std::numeric_limits<float>::infinity()}),
        scala({100, std::numeric_limits<float>::quiet_NaN()}),
        // A last value above 0 whose period underflows to 0 in f32 would make a table that
        // breaks its own rule (every entry below the period).
        scala({std::numeric_limits<float>::denorm_min()}),
        scala({100, 5e-43f}),
    };
    QuantizerTable table;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(table.build(cases[i]), 1.0f) << "case " << i;
        EXPECT_THAT(entries(table), ElementsAreArray(chromatic)) << "case " << i;
    }
}

// 1e-30 / 1200 is still a normal nonzero float, unlike the underflowing cases above, so this small
// period is used rather than falling back to chromatic.
TEST(QuantizerTable, TinyButRepresentablePeriodIsKept) {
    QuantizerTable table;
    const float cents = 1e-30f;
    EXPECT_EQ(table.build(scala({cents})), cents / 1200.0f);
    EXPECT_THAT(entries(table), ElementsAreArray({0.0f}));
}

// The steps are capped at 128 values plus the implicit 0. Values 129 to 199 cents are below the
// 2400-cent period, yet they are still dropped, and the period still comes from the final value.
TEST(QuantizerTable, OnlyTheFirst128CentsAreStepsAndTheLastIsThePeriod) {
    // 200 values: 1..199 cents, then 2400 cents (two octaves) as the period.
    std::vector<float> cents;
    for (int i = 1; i < 200; ++i)
        cents.push_back(static_cast<float>(i));
    cents.push_back(2400.0f);
    QuantizerTable table;
    EXPECT_EQ(table.build(scala(cents)), 2.0f);
    const auto built = entries(table);
    ASSERT_EQ(built.size(), 129u); // 0 and the first 128 values: the whole room
    EXPECT_EQ(built.front(), 0.0f);
    EXPECT_EQ(built[1], 1.0f / 1200);
    EXPECT_EQ(built.back(), 128.0f / 1200);
}

// The earlier four-step table must vanish entirely after the second build, and clear must leave no
// entries at all.
TEST(QuantizerTable, ABuildReplacesThePreviousTable) {
    QuantizerTable table;
    (void)table.build(scala({100, 200, 300, 1200}));
    EXPECT_EQ(table.build(scala({1200})), 1.0f);
    EXPECT_THAT(entries(table), ElementsAreArray({0.0f}));
    table.clear();
    EXPECT_TRUE(table.entries().empty());
}

} // namespace
} // namespace zentrel

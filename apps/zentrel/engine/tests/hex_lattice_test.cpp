#include "zentrel/hex_lattice.hpp"

#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zentrel {
namespace {

// The lattice is a compile-time constant: these checks run in the compiler, so nothing can build
// it lazily at run time (where the first user might be the audio thread, waiting on a lock).
static_assert(hex_lattice.points[0].y == -3.375f);
static_assert(hex_lattice.points[135].neighbours[0] == 136);

int neighbour_count(const HexPoint& point) {
    int k = 0;
    for (const auto n : point.neighbours)
        k += n >= 0;
    return k;
}

TEST(HexLattice, HexagonOfRadiusNine) {
    ASSERT_EQ(hex_lattice.points.size(), 271u);
    int counts[7] = {};
    for (const HexPoint& p : hex_lattice.points)
        ++counts[neighbour_count(p)];
    EXPECT_EQ(counts[6], 217);
    EXPECT_EQ(counts[4], 48);
    EXPECT_EQ(counts[3], 6);
    EXPECT_EQ(counts[6] + counts[4] + counts[3], 271);
}

TEST(HexLattice, RowsRunFromBottomToTop) {
    // Row r holds 19 - |r| points; rows follow each other from r = -9 upwards.
    std::size_t index = 0;
    for (int r = -9; r <= 9; ++r) {
        const float y = static_cast<float>(r) * 3.2250001f / 8.6f;
        for (int n = 0; n < 19 - std::abs(r); ++n, ++index)
            ASSERT_EQ(hex_lattice.points[index].y, y) << "row " << r << " point " << n;
    }
    EXPECT_EQ(index, 271u);
}

TEST(HexLattice, PositionsOfTheDocumentedPoints) {
    // Point 0 is (q, r) = (0, -9).
    EXPECT_FLOAT_EQ(hex_lattice.points[0].x, -1.9485570f);
    EXPECT_FLOAT_EQ(hex_lattice.points[0].y, -3.375f);
    // The centre (0, 0) is the middle point of the list.
    EXPECT_EQ(hex_lattice.points[135].x, 0.0f);
    EXPECT_EQ(hex_lattice.points[135].y, 0.0f);
    // The outermost columns lie 9 x sqrt(3) / 4 from the centre, the outermost rows 3.375.
    float widest = 0.0f;
    float highest = 0.0f;
    for (const HexPoint& p : hex_lattice.points) {
        widest = std::max(widest, std::fabs(p.x));
        highest = std::max(highest, std::fabs(p.y));
    }
    EXPECT_NEAR(widest, 3.8971143f, 1e-6f);
    EXPECT_EQ(highest, 3.375f);
}

TEST(HexLattice, NeighboursInSlotOrder) {
    // Centre (0, 0): (1, 0), (-1, 0), (0, 1), (0, -1), (1, -1), (-1, 1). Row 1 starts at 145
    // (q from -9), row -1 at 108 (q from -8).
    EXPECT_THAT(hex_lattice.points[135].neighbours,
                ::testing::ElementsAre(136, 134, 154, 116, 117, 153));
    // Corner (9, -9), the last point of row -9: three neighbours.
    EXPECT_THAT(hex_lattice.points[9].neighbours, ::testing::ElementsAre(-1, 8, 20, -1, -1, 19));
    // Corner (0, -9), point 0.
    EXPECT_THAT(hex_lattice.points[0].neighbours, ::testing::ElementsAre(1, -1, 11, -1, -1, 10));
}

TEST(HexLattice, NeighboursAreMutual) {
    // Slots pair up as opposite directions: 0 with 1, 2 with 3, 4 with 5.
    for (std::size_t i = 0; i < hex_points; ++i) {
        for (std::size_t slot = 0; slot < 6; ++slot) {
            const auto n = hex_lattice.points[i].neighbours[slot];
            if (n < 0) continue;
            EXPECT_EQ(hex_lattice.points[static_cast<std::size_t>(n)].neighbours[slot ^ 1u],
                      static_cast<std::int32_t>(i))
                << i << " slot " << slot;
        }
    }
}

} // namespace
} // namespace zentrel

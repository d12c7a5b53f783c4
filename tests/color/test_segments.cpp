// The cases of the segment intersection that a spectral locus hardly ever presents.
#include <gtest/gtest.h>

#include <cmath>

#include "color/segments.hpp"

namespace quarzen::color {
namespace {

// Plain arithmetic gets many of these wrong (Kettner et al., Classroom examples of robustness
// problems in geometric computations).
TEST(Orientation, IsExactWithinUlpsOfALine) {
  for (int i = 0; i < 64; ++i) {
    for (int j = 0; j < 64; ++j) {
      const Pair point{0.5 + i * 0x1p-53, 0.5 + j * 0x1p-53};
      const double side = orientation({{12, 12}, {24, 24}}, point);
      ASSERT_EQ(side <=> 0, j <=> i) << i << ", " << j;
    }
  }
}

TEST(Intersect, TellsCrossingsTouchesAndOverlapsApart) {
  const Segment diagonal{{0, 0}, {2, 2}};
  const struct {
    Segment other;
    Intersection expected;
  } cases[] = {
      {{{0, 2}, {2, 0}}, Pair{1, 1}},
      {{{0.1, 0.1}, {0.7, 0.3}}, Pair{0.1, 0.1}},
      {{{0.7, 0.3}, {0.1, 0.1}}, Pair{0.1, 0.1}},
      {{{std::nextafter(0.1, 1), 0.1}, {0.7, 0.3}}, Disjoint{}},
      {{{1, 1}, {3, 3}}, Overlap{}},
      {{{3, 3}, {2, 2}}, Pair{2, 2}},
      {{{3, 3}, {4, 4}}, Disjoint{}},
      {{{0, 2}, {NAN, 0}}, Disjoint{}},
      {{{0, 2}, {INFINITY, 0}}, Disjoint{}},
  };
  for (const auto& [other, expected] : cases) {
    for (const auto& found : {intersect(diagonal, other), intersect(other, diagonal)}) {
      ASSERT_EQ(found.index(), expected.index()) << other.start[0] << " to " << other.end[0];
      if (!std::holds_alternative<Pair>(expected)) continue;
      EXPECT_EQ(std::get<Pair>(found), std::get<Pair>(expected));
    }
  }
}

}  // namespace
}  // namespace quarzen::color

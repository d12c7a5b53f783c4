// The intersection of two line segments, decided by exact side tests.
#pragma once

#include <variant>

#include "color/coordinates.hpp"

namespace quarzen::color {

struct Segment {
  Pair start, end;
};

/// Positive if `point` lies to the left of the line, negative to the right, and zero on it. The
/// sign is exact unless a product of two coordinates overflows or underflows.
double orientation(const Segment& line, const Pair& point);

struct Disjoint {};

/// The segments lie on one line and share more than a point.
struct Overlap {};

using Intersection = std::variant<Disjoint, Pair, Overlap>;

/// An end that touches the other segment is returned exactly; a proper crossing is rounded, but
/// stays within the bounding boxes of both. A segment that is not finite meets nothing.
Intersection intersect(const Segment& first, const Segment& second);

}  // namespace quarzen::color

// The distance by which a colour misses a polygon.
#pragma once

#include <optional>

#include "optical/merit/targets.hpp"

namespace quarzen::optical {

/// The distance from `point` to the polygon's centroid, so not zero inside the polygon; nothing if
/// there are fewer than three vertices. A polygon without area has the centroid of its outline.
std::optional<double> polygon_distance(const color::Pair& point, const Polygon& polygon);

}  // namespace quarzen::optical

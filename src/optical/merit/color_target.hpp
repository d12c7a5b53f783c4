// A colour target as a function of the tristimulus values: its residual and that one's gradient.
#pragma once

#include <optional>

#include "color/jacobians.hpp"
#include "optical/merit/deviation.hpp"
#include "optical/merit/targets.hpp"

namespace quarzen::optical {

// `polygon` is the one stored for the target, or null. Only an `R` target looks at it.

/// The value that the slope refers to is the residual itself.
Deviation color_deviation(const ColorTarget& target, const Polygon* polygon,
                          const color::XyzTriple& xyz);

/// The derivatives of the residual with respect to X, Y and Z; nothing where there is no miss. For
/// `squares`, nothing either on the centroid of a polygon, where the distance has no direction.
std::optional<color::Gradient> color_residual_gradient(const ColorTarget& target,
                                                       const Polygon* polygon,
                                                       const color::XyzTriple& xyz,
                                                       Differentiated differentiated);

}  // namespace quarzen::optical

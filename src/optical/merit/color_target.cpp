// Colour targets, on top of the conversions and Jacobians of the colour library.
#include "optical/merit/color_target.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "color/conversions.hpp"
#include "optical/merit/polygon.hpp"

namespace quarzen::optical {
namespace {

using color::Gradient;
using color::XyzTriple;

/// Within this residual a colour sits on the centroid, where the distance has no direction.
constexpr double on_centroid = 1e-15;

/// A colour in the target's space. A coordinate that the space lacks reads as zero.
class Coordinates {
 public:
  // Both constructors are implicit, so that each conversion in `color_coordinates` can be returned
  // as it is, whether it yields three values or four.
  Coordinates(const std::array<double, 4>& values) : values_(values) {}
  Coordinates(const color::Triple& values) : values_{values[0], values[1], values[2], 0} {}

  double operator[](std::uint64_t index) const { return index < 4 ? values_[index] : 0; }

 private:
  std::array<double, 4> values_;
};

// `Tristimulus` leaves the switch and returns X, Y and Z unconverted, as would a value outside the
// enumeration.
Coordinates color_coordinates(const ColorTarget& target, const XyzTriple& xyz) {
  using enum ColorSpace;
  switch (target.color_space) {
    case Chromaticities: return color::xyz_to_chromaticities(xyz);
    case Lab: return color::xyz_to_lab(xyz, target.xyz_ref);
    case LChab: return color::xyz_to_lchab(xyz, target.xyz_ref);
    case Yuv1960: return color::xyz_to_yuv1960(xyz);
    case Yuv1976: return color::xyz_to_yuv1976(xyz);
    case Luv: return color::xyz_to_luv(xyz, target.xyz_ref);
    case CHsuv: return color::xyz_to_chsuv(xyz, target.xyz_ref);
    case HunterLab: return color::xyz_to_hunterlab(xyz, target.xyz_ref);
    case Tristimulus: break;
  }
  return xyz;
}

/// The gradient of the target's coordinate. The single-row forms keep the slope of Y at black,
/// which lets an optimiser leave it.
Gradient coordinate_gradient(const ColorTarget& target, const XyzTriple& xyz) {
  using enum ColorSpace;
  const std::uint64_t row = target.color_component;
  // Chromaticities have four rows, the other spaces three. A row beyond them has a zero gradient,
  // which agrees with `Coordinates` reading a missing coordinate as zero, and the check keeps
  // `[row]` below within bounds.
  if (row >= (target.color_space == Chromaticities ? 4 : 3)) return {};
  switch (target.color_space) {
    case Chromaticities: return color::jacobian_chromaticities_row(xyz, row);
    case Lab: return color::jacobian_cielab_row(xyz, target.xyz_ref, row);
    case LChab: return color::jacobian_cielchab(xyz, target.xyz_ref)[row];
    case Yuv1960: return color::jacobian_cieyuv1960_row(xyz, row);
    case Yuv1976: return color::jacobian_cieyuv1976_row(xyz, row);
    case Luv: return color::jacobian_cieluv(xyz, target.xyz_ref)[row];
    case CHsuv: return color::jacobian_ciechsuv(xyz, target.xyz_ref)[row];
    case HunterLab: return color::jacobian_hunterlab(xyz, target.xyz_ref)[row];
    case Tristimulus: break;
  }
  // Here the coordinate is X, Y or Z itself, so component 1 gives {0, 1, 0}.
  Gradient unit{};
  unit[row] = 1;
  return unit;
}

/// The signed miss of a target on a single coordinate, or nothing where it is content.
std::optional<double> coordinate_miss(const ColorTarget& target, const XyzTriple& xyz) {
  using enum ColorQualifier;
  double value = color_coordinates(target, xyz)[target.color_component];
  // With an anchor, a `C` target compares the difference from the anchor's coordinate: 52 against
  // an anchor of 50 is judged as 2. The anchor does not vary with `xyz`, so `coordinate_gradient`
  // can leave it out. Without one, the coordinate itself is judged.
  if (target.qualifier == C && target.anchor_xyz) {
    value -= color_coordinates(target, *target.anchor_xyz)[target.color_component];
  }
  // Only `A` and `B` are one-sided; the others, `C` among them, get `None`.
  const Qualifier side = target.qualifier == A   ? Qualifier::Above
                         : target.qualifier == B ? Qualifier::Below
                                                 : Qualifier::None;
  return miss(value, target.target_value, target.target_value, side);
}

double polygon_residual(const ColorTarget& target, const Polygon& polygon, const XyzTriple& xyz) {
  const std::uint64_t first = target.color_component;
  // Without a second component the next one is taken, in a circle: 0 pairs with 1, 1 with 2 and 2
  // with 0.
  const std::uint64_t second = target.color_component2.value_or((first + 1) % 3);
  const Coordinates coordinates = color_coordinates(target, xyz);
  const auto distance = polygon_distance({coordinates[first], coordinates[second]}, polygon);
  // No distance counts as no miss. The tolerance is applied here, so `polygon_gradient` must not
  // divide by it again.
  return distance ? *distance / target.tolerance : 0;
}

/// By five-point central differences, which stay finite on the centroid.
Gradient polygon_gradient(const ColorTarget& target, const Polygon& polygon, const XyzTriple& xyz) {
  constexpr double relative_step = 1e-6;
  Gradient gradient;
  for (std::size_t axis = 0; axis < gradient.size(); ++axis) {
    const double size = std::abs(xyz[axis]);
    // The step scales with the coordinate, 5e-5 at 50, but is 1e-6 for sizes up to 1e-6, so that
    // it does not vanish at black and leave a division by zero.
    const double h = relative_step * (size > relative_step ? size : 1);
    // Each sample moves one axis of the original colour, so steps do not pile up.
    const auto at = [&](int steps) {
      XyzTriple moved = xyz;
      moved[axis] += steps * h;
      return polygon_residual(target, polygon, moved);
    };
    // For a residual that rises by s per unit, the terms are -2sh + 8sh + 8sh - 2sh = 12sh, and
    // the division leaves s. Each axis costs four conversions and polygon distances.
    gradient[axis] = (at(-2) - 8 * at(-1) + 8 * at(1) - at(2)) / (12 * h);
  }
  return gradient;
}

}  // namespace

Deviation color_deviation(const ColorTarget& target, const Polygon* polygon, const XyzTriple& xyz) {
  if (target.qualifier == ColorQualifier::R) {
    // Without a polygon the residual is 0, and `color_residual_gradient` likewise returns nothing.
    return {.residual = polygon ? polygon_residual(target, *polygon, xyz) : 0, .slope = 1};
  }
  const std::optional<double> missed = coordinate_miss(target, xyz);
  return {.residual = missed ? *missed / target.tolerance : 0, .slope = 1};
}

std::optional<Gradient> color_residual_gradient(const ColorTarget& target, const Polygon* polygon,
                                                const XyzTriple& xyz,
                                                Differentiated differentiated) {
  if (target.qualifier == ColorQualifier::R) {
    if (!polygon) return std::nullopt;
    // The residual is already divided by the tolerance, so the threshold is relative to it. In
    // other modes the centroid still gets its finite-difference gradient.
    if (differentiated == Differentiated::squares &&
        std::abs(polygon_residual(target, *polygon, xyz)) < on_centroid) {
      return std::nullopt;
    }
    return polygon_gradient(target, *polygon, xyz);
  }
  // Uses the same test as `color_deviation`, so a target with zero residual for want of a miss
  // adds no gradient either.
  if (!coordinate_miss(target, xyz)) return std::nullopt;
  Gradient gradient = coordinate_gradient(target, xyz);
  // The residual is the miss over the tolerance, so its slope scales alike: a tolerance of 0.5
  // doubles each partial.
  for (double& partial : gradient) partial /= target.tolerance;
  return gradient;
}

}  // namespace quarzen::optical

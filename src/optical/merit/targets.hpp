// What a coating should do: the records of the four kinds of design target.
//
// A target names its spectrum by a `SpectralChar` code, which is only a key here and is never
// checked. The residual of a target is its distance from the goal, in units of its tolerance.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "color/coordinates.hpp"

namespace quarzen::optical {

/// The side of a target on which a value counts as a miss.
enum class Qualifier : std::uint8_t {
  None,   ///< Either side.
  Above,  ///< The value should stay above the target.
  Below,  ///< The value should stay below the target.
  Range,  ///< The value should stay between the target and the second target.
};

enum class ColorQualifier : std::uint8_t {
  Blank,  ///< Either side counts.
  A,      ///< The coordinate should stay above the target.
  B,      ///< The coordinate should stay below the target.
  C,      ///< The target is an offset from the anchor colour; without an anchor, as `Blank`.
  R,      ///< Two coordinates should meet the centroid of a polygon; without one, never a miss.
};

/// Hues are in degrees, 0 to 360. Samples are on the 0-100 scale and whites have Y = 1, except in
/// `HunterLab`, whose white is on the scale of the sample.
enum class ColorSpace : std::uint8_t {
  Chromaticities,  ///< x, y, z, Y
  Tristimulus,     ///< X, Y, Z
  Lab,             ///< L*, a*, b*
  LChab,           ///< h, L*, C*
  Yuv1960,         ///< Y, u, v
  Yuv1976,         ///< Y, u′, v′
  Luv,             ///< L*, u*, v*
  CHsuv,           ///< C*, h, s
  HunterLab,       ///< L, a, b
};

/// The codes of an enumeration are the integers below this count.
template <class Enum>
inline constexpr std::uint32_t n_codes = 0;
template <>
inline constexpr std::uint32_t n_codes<Qualifier> = 4;
template <>
inline constexpr std::uint32_t n_codes<ColorQualifier> = 5;
template <>
inline constexpr std::uint32_t n_codes<ColorSpace> = 9;

/// A goal for every point of a spectrum. The four lists are equally long, unless the record comes
/// from a damaged byte string.
struct ConventionalTarget {
  std::uint32_t spechar_id;
  std::vector<double> target_values;
  std::vector<double> target_values2;  ///< The upper bounds of `Range` points.
  std::vector<double> tolerances;
  std::vector<Qualifier> qualifiers;
  double weight;
};

/// A goal for a weighted sum of a spectrum.
struct IntegralTarget {
  std::uint32_t spechar_id;
  std::vector<double> weights;  ///< One per point.
  double target_value;
  double target_value2;  ///< The upper bound of a `Range`.
  double tolerance;
  Qualifier qualifier;
  double merit_weight;
};

/// A goal for a colour coordinate of a spectrum. A coordinate that the space lacks reads as zero.
struct ColorTarget {
  std::uint32_t spechar_id;
  /// The rows for X, Y and Z, each a colour-matching function times an illuminant.
  std::vector<double> xyz_weights;
  ColorSpace color_space;
  std::uint64_t color_component;
  /// The second coordinate of an `R` target; by default the next of the first three, cyclically.
  std::optional<std::uint64_t> color_component2;
  double target_value;
  double tolerance;
  ColorQualifier qualifier;
  color::XyzTriple xyz_ref;  ///< The reference white.
  double merit_weight;
  std::optional<color::XyzTriple> anchor_xyz;  ///< The colour that a `C` target is relative to.
};

/// A goal for a weighted sum of the layer thicknesses.
struct StressTarget {
  std::vector<double> layer_factors;  ///< One per layer.
  double target_value;
  double target_value2;  ///< The upper bound of a `Range`.
  double tolerance;
  Qualifier qualifier;
  double merit_weight;
};

/// Vertices in the plane of two colour coordinates; the last one joins the first.
using Polygon = std::vector<color::Pair>;

}  // namespace quarzen::optical

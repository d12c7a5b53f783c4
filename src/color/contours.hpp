// Iso-difference contours: the colours of equal lightness at one difference from a reference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "color/coordinates.hpp"

namespace quarzen::color {

/// What the three values of a reference mean, and the two of a contour point.
enum class ContourColorSpace : std::uint8_t {
  LAB = 0,             ///< L*, a*, b*; a*, b*.
  CHROMATICITIES = 1,  ///< x, y, Y; x, y.
  YUV1976 = 2,         ///< Y, u′, v′; u′, v′.
  XYZ = 3,             ///< X, Y, Z; refused for points.
  HLC = 4,             ///< C*, h, L*; a*, b*.
  LUV = 5,             ///< Refused for the reference; u*, v*.
};

/// A contour has `num_segments + 1` points, the last closing it up to rounding. An array that is
/// too short, or a space that is refused or unknown, is a fault.
struct ContourRequest {
  std::span<const double> ref_values;
  ContourColorSpace space;
  double delta_e;
  std::span<const double> white_point_xy;
  std::size_t num_segments;
  ContourColorSpace output_space;
};

/// A circle in a*, b*, starting towards +a*.
std::vector<Pair> contour_cie76(const ContourRequest& request);

/// An ellipse in chroma and hue, starting towards greater chroma. A contour that reaches round the
/// neutral axis is no such ellipse, and is searched for like that of CIEDE2000.
std::vector<Pair> contour_cie94(const ContourRequest& request, bool textiles);

/// Like that of CIE94, with c = 1; l plays no part at equal lightness.
std::vector<Pair> contour_cmc(const ContourRequest& request);

/// Found to within 10⁻⁶ along rays from the reference, starting towards +a*. Along a ray the
/// difference levels off; for one beyond reach the points lie where the formula overflows.
std::vector<Pair> contour_cie2000(const ContourRequest& request);

}  // namespace quarzen::color

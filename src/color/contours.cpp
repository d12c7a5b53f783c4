// A contour is built as a ring of CIELAB colours, between conversions from and to other spaces.
#include "color/contours.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

#include "color/buffer_limit.hpp"
#include "color/conversions.hpp"
#include "color/differences.hpp"
#include "support/fault.hpp"

namespace quarzen::color {
namespace {

using enum ContourColorSpace;
using Ring = std::vector<LabTriple>;

Fault unsupported(const std::string& direction, ContourColorSpace space) {
  return Fault("Unsupported " + direction +
               " color space code: " + std::to_string(static_cast<int>(space)));
}

LabTriple contour_ref_to_lab(const ContourRequest& request) {
  // The `default` below returns the values unchanged, so a code beyond the last space has to be
  // stopped before the switch.
  if (request.space > HLC) throw unsupported("input", request.space);
  const Triple values = leading<3>(request.ref_values);
  const auto from_xyz = [&](const XyzTriple& xyz) {
    return xyz_to_lab(xyz, xy_to_xyz_ref_white(leading<2>(request.white_point_xy)));
  };
  switch (request.space) {
    case CHROMATICITIES: {
      const auto [x, y, Y] = values;
      // The conversion divides by y, so a y below the limit, negative ones included, is taken as
      // black and Y is dropped.
      return from_xyz(y < negligible ? XyzTriple{} : xy_to_xyz({x, y}, Y));
    }
    case YUV1976: {
      const auto [Y, u, v] = values;
      // Here only the magnitude of v counts: negative values are converted, and one near zero
      // keeps Y but has no X or Z.
      return from_xyz(std::abs(v) < negligible ? XyzTriple{0, Y, 0} : uv1976_to_xyz({u, v}, Y));
    }
    case XYZ: return from_xyz(values);
    case HLC: return from_lch({values[2], values[0], values[1]});
    default: return values;
  }
}

Pair output_point(const LabTriple& lab, ContourColorSpace space, const XyPair& white) {
  const auto last_two = [](const Triple& color) { return Pair{color[1], color[2]}; };
  switch (space) {
    case LAB:
    case HLC: return last_two(lab);
    case CHROMATICITIES: return leading<2>(xyz_to_chromaticities(lab_to_xyz(lab, white)));
    case YUV1976: return last_two(xyz_to_yuv1976(lab_to_xyz(lab, white)));
    case LUV: return last_two(xyz_to_luv(lab_to_xyz(lab, white), xy_to_xyz_ref_white(white)));
    // XYZ is accepted for the reference but not here. As points are converted last, the exception
    // comes only after the whole ring has been computed.
    default: throw unsupported("output", space);
  }
}

std::vector<Pair> contour_points_to_output(const Ring& ring, const ContourRequest& request) {
  const XyPair white = leading<2>(request.white_point_xy);
  std::vector<Pair> points(ring.size());
  std::ranges::transform(ring, points.begin(), [&](const LabTriple& lab) {
    return output_point(lab, request.output_space, white);
  });
  return points;
}

/// The ring of `point(direction)` over a full turn in `num_segments` equal steps.
template <class Point>
Ring sweep(std::size_t num_segments, const Point& point) {
  // Otherwise `num_segments + 1` could wrap to 0, which would pass the bound on the buffer.
  require(num_segments < SIZE_MAX, "capacity overflow");
  // One point more than there are segments closes the ring: 4 segments give 5 points, at 0°, 90°,
  // 180°, 270° and 360°, the last equal to the first but for rounding.
  Ring ring = bounded_buffer<LabTriple>(num_segments + 1);
  const double step = 2 * std::numbers::pi / static_cast<double>(num_segments);
  for (std::size_t k = 0; k < ring.size(); ++k) {
    ring[k] = point(Direction(static_cast<double>(k) * step));
  }
  return ring;
}

// Lightness stays that of the reference, so a contour built from such points lies in a plane of
// constant L*.
LabTriple moved(const LabTriple& from, Direction direction, double radius) {
  return {from[0], from[1] + radius * direction.cos, from[2] + radius * direction.sin};
}

/// The radius at which `difference_at` reaches `delta_e`, by bisection.
template <class DifferenceAt>
double radius_of_difference(double delta_e, const DifferenceAt& difference_at) {
  constexpr int most_rounds = 60;
  constexpr double tolerance = 1e-6;
  // The radius is first bracketed, then halved. For a `delta_e` of 2 the upper end starts at 8; if
  // the difference there is only 1.5, it becomes 16, and the first middle is 8. A `delta_e` of 0
  // leaves both ends at 0 and so gives the reference itself.
  double low = 0, high = 4 * delta_e;
  // At the latest this ends on the NaN that an overflowing radius gives.
  while (delta_e > difference_at(high)) high *= 2;
  // The limit on rounds ends the search where no middle comes within the tolerance, as when the
  // difference is NaN. The middle of the last interval is then returned.
  for (int round = 0; round < most_rounds; ++round) {
    const double middle = 0.5 * (low + high), difference = difference_at(middle);
    if (std::abs(difference - delta_e) < tolerance) return middle;
    (difference < delta_e ? low : high) = middle;
  }
  return 0.5 * (low + high);
}

template <class Difference>
Ring searched_ring(const LabTriple& reference, const ContourRequest& request,
                   const Difference& difference) {
  return sweep(request.num_segments, [&](Direction direction) {
    const double found = radius_of_difference(request.delta_e, [&](double radius) {
      return difference(reference, moved(reference, direction, radius));
    });
    return moved(reference, direction, found);
  });
}

/// The ring with ΔC = ΔE S_C cos θ and ΔH = 2 √(C₀ C) sin(Δh / 2) = ΔE S_H sin θ. Near the neutral
/// axis no colour may have such a ΔC and ΔH; for a positive ΔE there is then no ellipse.
std::optional<Ring> lch_ellipse_ring(const LabTriple& reference, const ContourRequest& request,
                                     const DifferenceWeights& weights) {
  const Triple centre = to_lch(reference);
  bool solved = true;
  Ring ring = sweep(request.num_segments, [&](Direction direction) {
    const auto [L, C0, h0] = centre;
    const double C = C0 + request.delta_e * weights.chroma * direction.cos;
    const double dH = request.delta_e * weights.hue * direction.sin;
    // For C₀ = 40, ΔE = 2, S_H = 1.5 and θ = 90°, C stays 40, ΔH is 3 and the sine 3 / 80 =
    // 0.0375, which turns the hue by about 4.3°. The lower bound keeps the root real and the
    // divisor above zero.
    const double sine = dH / (2 * std::sqrt(std::fmax(C0 * C, negligible)));
    // One direction without a solution rejects the whole ring. The clamp below only lets the sweep
    // finish without a NaN from the arcsine.
    if (C0 * C < negligible || std::abs(sine) > 1) solved = false;
    return from_lch({L, C, h0 + 2 * std::asin(std::clamp(sine, -1.0, 1.0)) * degrees_per_radian});
  });
  // With a ΔE of 0 a neutral reference also counts as unsolved, but every point is then the
  // reference itself, so the ring is kept.
  if (!solved && request.delta_e > 0) return std::nullopt;
  return ring;
}

Ring weighted_ring(const LabTriple& reference, const ContourRequest& request,
                   const DifferenceWeights& weights) {
  if (auto ellipse = lch_ellipse_ring(reference, request, weights)) return std::move(*ellipse);
  // The search uses the same fixed weights as the ellipse, and finds a radius in the a*b* plane
  // instead of solving for chroma and hue.
  return searched_ring(reference, request, [&](const LabTriple& from, const LabTriple& to) {
    return weighted_difference(from, to, weights);
  });
}

}  // namespace

std::vector<Pair> contour_cie76(const ContourRequest& request) {
  const LabTriple reference = contour_ref_to_lab(request);
  // CIE76 is the Euclidean distance in CIELAB, so the radius is ΔE in every direction and needs no
  // search.
  const Ring ring = sweep(request.num_segments, [&](Direction direction) {
    return moved(reference, direction, request.delta_e);
  });
  return contour_points_to_output(ring, request);
}

std::vector<Pair> contour_cie94(const ContourRequest& request, bool textiles) {
  const LabTriple reference = contour_ref_to_lab(request);
  const Ring ring = weighted_ring(reference, request, cie94_weights(reference, textiles));
  return contour_points_to_output(ring, request);
}

std::vector<Pair> contour_cmc(const ContourRequest& request) {
  const LabTriple reference = contour_ref_to_lab(request);
  const Ring ring = weighted_ring(reference, request, cmc_weights(reference, 1, 1));
  return contour_points_to_output(ring, request);
}

std::vector<Pair> contour_cie2000(const ContourRequest& request) {
  // The weights of CIEDE2000 depend on the means of both colours and so change along each ray.
  // There is no fixed ellipse to try first.
  const Ring ring = searched_ring(contour_ref_to_lab(request), request, ciede2000);
  return contour_points_to_output(ring, request);
}

}  // namespace quarzen::color

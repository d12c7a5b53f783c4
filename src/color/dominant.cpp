// Rays against the spectral locus, read as a closed polygon.
#include "color/dominant.hpp"

#include <cmath>
#include <cstddef>
#include <limits>

#include "color/buffer_limit.hpp"
#include "color/conversions.hpp"
#include "color/segments.hpp"
#include "support/fault.hpp"

namespace quarzen::color {
namespace {

// Finds where the line through a colour and the white leaves the area enclosed by the spectral
// locus. `find_wavelength` stretches the two points into a ray and takes the first edge it
// crosses. If the ray meets the line of purples, which has no wavelength, the reverse ray supplies
// one and it is returned as negative. Dominant and complementary wavelengths are the same search
// with the points swapped, and purity compares distances from the white. The locus of each
// observer is built on first use and then shared.
constexpr double vanishing = 1e-12;
constexpr double end_margin = 1e-6;   // As a fraction of a segment.
constexpr double ray_overshoot = 10;  // Far outside the locus, which lies in the unit square.

/// The chromaticity of each wavelength of the standard grid. The edge from the last point back to
/// the first is the line of purples.
using SpectralLocus = std::vector<XyPair>;

SpectralLocus build_spectral_locus(Observer observer) {
  // Beyond these wavelengths the locus stands still or turns back on itself.
  const std::size_t last = observer == Observer::cie1931 ? 699 : 701;
  // Both end wavelengths are included, hence the 1. Index i of the locus is also index i of the
  // standard grid, which lets `grid_wavelength` take a vertex directly.
  SpectralLocus locus(last - first_wavelength + 1);
  for (std::size_t i = 0; i < locus.size(); ++i) locus[i] = xyz_to_xy(cmf_row(observer, i));
  return locus;
}

// Each observer gets its own instantiation and so its own static locus.
template <Observer observer>
const SpectralLocus& shared_locus() {
  static const SpectralLocus locus = build_spectral_locus(observer);
  return locus;
}

Pair difference(const Pair& a, const Pair& b) { return {a[0] - b[0], a[1] - b[1]}; }

double cross(const Pair& a, const Pair& b) { return a[0] * b[1] - a[1] * b[0]; }

Segment ray(const XyPair& origin, const XyPair& through) {
  const auto [dx, dy] = difference(through, origin);
  const double length = std::sqrt(dx * dx + dy * dy);
  // Identical points give no direction. Their segment has no extent, so `position_along` yields
  // infinity or NaN, the comparisons in `intersect_spectral_locus` fail, and no wavelength is
  // found.
  if (length < vanishing) return {origin, through};
  const double stretch = ray_overshoot / length;
  // The end lies 10 units past `through`. From (0.3, 0.3) through (0.3, 0.4) the length is 0.1 and
  // the stretch 100, so the ray ends at (0.3, 10.4).
  return {origin, {through[0] + dx * stretch, through[1] + dy * stretch}};
}

/// The position of a point on a segment: 0 at its start and 1 at its end.
double position_along(const Segment& segment, const Pair& point) {
  const Pair extent = difference(segment.end, segment.start);
  // Measures along the longer axis, so that a vertical or horizontal segment does not divide by
  // zero.
  const std::size_t axis = std::abs(extent[0]) > std::abs(extent[1]) ? 0 : 1;
  return (point[axis] - segment.start[axis]) / extent[axis];
}

// The point is the exact crossing, while the vertex rounds it to a wavelength of the grid.
struct Crossing {
  std::size_t nearest_vertex;
  XyPair point;
};

std::optional<Crossing> cross_edge(const Segment& segment, const SpectralLocus& locus,
                                   std::size_t i) {
  // The last vertex connects back to the first, which adds the line of purples as an ordinary
  // edge.
  const std::size_t j = i + 1 < locus.size() ? i + 1 : 0;
  const XyPair &from = locus[i], &to = locus[j];
  const Intersection found = intersect(segment, {from, to});
  if (const Pair* point = std::get_if<Pair>(&found)) {
    return Crossing{distance(*point, from) < distance(*point, to) ? i : j, *point};
  }
  if (std::holds_alternative<Disjoint>(found)) return std::nullopt;
  // A result that is neither a point nor `Disjoint` has no single crossing, so the middle of the
  // edge and its first vertex are used.
  return Crossing{i, {(from[0] + to[0]) * 0.5, (from[1] + to[1]) * 0.5}};
}

/// The first crossing after the start of the segment.
std::optional<Crossing> intersect_spectral_locus(const Segment& segment,
                                                 const SpectralLocus& locus) {
  std::optional<Crossing> first;
  double first_position = std::numeric_limits<double>::max();
  for (std::size_t i = 0; i < locus.size(); ++i) {
    const auto crossing = cross_edge(segment, locus, i);
    if (!crossing) continue;
    const double position = position_along(segment, crossing->point);
    // The margin keeps an origin that lies on the locus from counting as its own crossing. When
    // two edges meet at the crossing, the strict comparison keeps the earlier one.
    if (position > end_margin && position < first_position) {
      first = crossing;
      first_position = position;
    }
  }
  return first;
}

// Solves start + s · extent = front + p · purples with cross products: crossing both sides with
// one direction removes its unknown. Parallel lines have a determinant near zero and count as not
// crossing.
bool crosses_purple_line(const Segment& segment, const SpectralLocus& locus) {
  const Pair purples = difference(locus.back(), locus.front());
  const Pair extent = difference(segment.end, segment.start);
  const Pair offset = difference(locus.front(), segment.start);
  const double determinant = cross(purples, extent);
  if (std::abs(determinant) < vanishing) return false;
  const double on_segment = cross(purples, offset) / determinant;
  const double on_purples = cross(extent, offset) / determinant;
  // The line of purples is widened by the margin, so a ray through one of its corners still counts
  // as purple, while the ends of the ray are left out.
  return end_margin < on_segment && on_segment < 1 - end_margin &&  //
         -end_margin < on_purples && on_purples < 1 + end_margin;
}

std::optional<DominantWavelengthResult> find_wavelength(const XyPair& origin, const XyPair& through,
                                                        Observer observer) {
  const SpectralLocus& locus = observer == Observer::cie1931 ? shared_locus<Observer::cie1931>()
                                                             : shared_locus<Observer::cie1964>();
  const Segment forward = ray(origin, through);
  const auto ahead = intersect_spectral_locus(forward, locus);
  if (!ahead) return std::nullopt;
  if (!crosses_purple_line(forward, locus)) {
    // The ray ends on a spectral colour, so the same point fills both places.
    return {{grid_wavelength(ahead->nearest_vertex), ahead->point, ahead->point}};
  }
  const auto behind = intersect_spectral_locus(ray(through, origin), locus);
  if (!behind) return std::nullopt;
  // The first point stays on the side the ray points to, which is where `purity` measures; the
  // second belongs to the wavelength. If the reverse ray lands nearest the vertex of 530 nm, the
  // wavelength is -530.
  return {{-grid_wavelength(behind->nearest_vertex), ahead->point, behind->point}};
}

double purity(const XyPair& xy, const XyPair& xy_n, const DominantWavelengthResult& dominant) {
  const double full = distance(xy_n, dominant.xy_wl);
  // Gives 0 at the white and 1 on the boundary, and more than 1 for a colour beyond it.
  return full < vanishing ? 0 : distance(xy_n, xy) / full;
}

}  // namespace

std::optional<DominantWavelengthResult> find_dominant_wavelength(const XyPair& xy,
                                                                 const XyPair& xy_n,
                                                                 Observer observer) {
  return find_wavelength(xy_n, xy, observer);
}

std::optional<DominantWavelengthResult> find_complementary_wavelength(const XyPair& xy,
                                                                      const XyPair& xy_n,
                                                                      Observer observer) {
  // Starting at the colour and passing through the white makes the ray leave on the opposite side.
  return find_wavelength(xy, xy_n, observer);
}

std::optional<double> excitation_purity(const XyPair& xy, const XyPair& xy_n, Observer observer) {
  const auto dominant = find_dominant_wavelength(xy, xy_n, observer);
  if (!dominant) return std::nullopt;
  return purity(xy, xy_n, *dominant);
}

std::vector<Triple> dominant_wavelength_batch(const Strided<double, 2>& xy_batch,
                                              std::span<const double> xy_n, Observer observer) {
  // Two columns are read from each row, and further ones are ignored. An empty batch passes
  // without this check, though the white must still have two values.
  if (xy_batch.size() > 0) require_at_least(xy_batch.shape[1], 2);
  const XyPair white = leading<2>(xy_n);

  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  auto rows = bounded_buffer<Triple>(xy_batch.size());
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const XyPair xy{xy_batch[row][0], xy_batch[row][1]};
    const auto dominant = find_dominant_wavelength(xy, white, observer);
    const auto complementary = find_complementary_wavelength(xy, white, observer);
    // A search that finds nothing leaves NaN in its own columns, so row numbers still match the
    // input. Purity reuses the dominant result, since `excitation_purity` would search again.
    rows[row] = {dominant ? dominant->wavelength : nan,
                 complementary ? complementary->wavelength : nan,
                 dominant ? purity(xy, white, *dominant) : nan};
  }
  return rows;
}

}  // namespace quarzen::color

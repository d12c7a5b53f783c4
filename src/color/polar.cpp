// Most dots of a wheel are hidden by others, so it is drawn in two passes: the first finds the dot
// that shows on each pixel, and the second computes the colours of those alone, on the pool.
#include "color/polar.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include "color/buffer_limit.hpp"
#include "color/conversions.hpp"
#include "color/lightness.hpp"
#include "color/srgb.hpp"
#include "support/fault.hpp"
#include "support/parallel.hpp"

namespace quarzen::color {
namespace {

constexpr std::size_t bytes_per_pixel = 4;
constexpr std::uint8_t opaque = 255;
constexpr double rim_chroma = 100;
constexpr std::size_t most_dots = std::size_t{1} << 30;  // Some seconds of work.

/// Dots are numbered ring by ring from the centre, starting at 1; the highest number shows.
using DotNumber = std::uint32_t;
constexpr DotNumber no_dot = 0;

/// Step `index` of `count` from 0 to 1; NaN if there is only one.
double fraction(std::size_t index, std::size_t count) {
  return static_cast<double>(index) / static_cast<double>(count - 1);
}

Direction ray_direction(std::size_t hue, const WheelRequest& request) {
  return Direction(fraction(hue, request.num_hues) * 2 * std::numbers::pi);
}

std::vector<DotNumber> visible_dots(const WheelRequest& request) {
  const std::size_t size = request.size_px;
  const double centre = static_cast<double>(size) * 0.5;
  const auto on_image = [&](double position) {
    return position > 0 ? std::min<std::size_t>(static_cast<int>(position), size - 1) : 0;
  };
  std::vector<double> radii(size);
  for (std::size_t ring = 0; ring < size; ++ring) radii[ring] = fraction(ring, size) * centre;

  std::vector<DotNumber> dots(size * size, no_dot);
  for (std::size_t hue = 0; hue < request.num_hues; ++hue) {
    const Direction direction = ray_direction(hue, request);
    for (std::size_t ring = 0; ring < size; ++ring) {
      const std::size_t x = on_image(centre + direction.cos * radii[ring]);
      const std::size_t y = on_image(centre - direction.sin * radii[ring]);
      DotNumber& shown = dots[y * size + x];
      shown = std::max(shown, static_cast<DotNumber>(ring * request.num_hues + hue + 1));
    }
  }
  return dots;
}

/// The CIELAB or CIELUV coordinates of a dot.
Triple dot_color(DotNumber dot, const WheelRequest& request) {
  const std::size_t ring = (dot - 1) / request.num_hues, hue = (dot - 1) % request.num_hues;
  const Direction direction = ray_direction(hue, request);
  const double C = rim_chroma * fraction(ring, request.size_px);
  return {request.lightness, C * direction.cos, C * direction.sin};
}

XyzTriple lchab_polar_pixel(const LabTriple& lab, const XyzTriple& white) {
  const Triple ratios = lab_to_white_ratios(lab);
  return {white[0] * ratios[0], ratios[1], white[2] * ratios[2]};
}

/// Unlike `luv_to_xyz`, with the rounded constants 903.3 and 0.008856, and a guard on v′, which
/// passes through zero on a dark wheel.
XyzTriple lchuv_polar_pixel(const LuvTriple& luv, const XyzTriple& white) {
  constexpr double kappa = 903.3, epsilon = 0.008856;
  const double L = luv[0];
  if (L < negligible) return {};
  const double Y = L > kappa * epsilon ? cube(response_of_lightness(L)) : L / kappa;
  const Pair uv = luv_to_uv1976(luv, xyz_to_uv(white, Ucs::cie1976));
  return std::abs(uv[1]) < negligible ? XyzTriple{0, Y, 0} : uv1976_to_xyz(uv, Y);
}

/// `to_xyz` turns the coordinates of a dot into X, Y, Z on the white's scale of Y = 1.
template <class ToXyz>
RgbaImage draw_wheel(const WheelRequest& request, const ToXyz& to_xyz) {
  const std::size_t size = request.size_px;
  if (size == 0) return {};
  const std::size_t dot_count = checked_product(size, request.num_hues);
  auto image = bounded_buffer<std::uint8_t>(checked_product(size, size, bytes_per_pixel));
  if (dot_count > most_dots) throw std::bad_alloc();

  const XyzTriple white = std::abs(request.white_point_xy[1]) < negligible
                              ? XyzTriple{0, 1, 0}
                              : xy_to_xyz_ref_white(request.white_point_xy);
  const std::vector<DotNumber> dots = visible_dots(request);
  parallel_for(size, [&](std::size_t row) {
    for (std::size_t pixel = row * size; pixel < (row + 1) * size; ++pixel) {
      if (dots[pixel] == no_dot) continue;
      const auto [r, g, b] = full_brightness_tint(to_xyz(dot_color(dots[pixel], request), white));
      std::ranges::copy(std::array{r, g, b, opaque}, &image[pixel * bytes_per_pixel]);
    }
  });
  return image;
}

}  // namespace

RgbaImage lchab_wheel(const WheelRequest& request) {
  return draw_wheel(request, lchab_polar_pixel);
}

RgbaImage lchuv_wheel(const WheelRequest& request) {
  return draw_wheel(request, lchuv_polar_pixel);
}

}  // namespace quarzen::color

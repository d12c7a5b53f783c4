// Colour wheels: the tints of one lightness, with hue as the angle and chroma as the radius.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "color/coordinates.hpp"

namespace quarzen::color {

/// A wheel is drawn as `num_hues` rays of `size_px` dots, from chroma 0 at the centre to 100 at the
/// rim. The hues run anticlockwise from the right, and the last repeats the first. Of the dots on
/// one pixel the outermost shows, and of those the one of the last ray.
struct WheelRequest {
  std::size_t size_px;
  double lightness;
  XyPair white_point_xy;
  std::size_t num_hues;
};

/// R, G, B, A of `size_px`² pixels, row by row from the top; zeros where no dot falls. An image or
/// a number of dots that cannot be addressed is a fault; one that is merely absurd gives
/// `std::bad_alloc`.
using RgbaImage = std::vector<std::uint8_t>;

RgbaImage lchab_wheel(const WheelRequest& request);

RgbaImage lchuv_wheel(const WheelRequest& request);

}  // namespace quarzen::color

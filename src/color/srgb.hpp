// Colours for the screen: sRGB (IEC 61966-2-1).
#pragma once

#include <array>
#include <cstdint>

#include "color/coordinates.hpp"

namespace quarzen::color {

/// R, G, B from 0 to 1, clamped to the gamut, of a sample on the 0-100 scale.
Triple xyz_to_srgb(const XyzTriple& xyz);

using Rgb8 = std::array<std::uint8_t, 3>;

/// The tint of a colour on the Y = 1 scale: its sRGB channels, scaled to make the largest 255.
/// Black and NaN give zeros.
Rgb8 full_brightness_tint(const XyzTriple& xyz);

}  // namespace quarzen::color

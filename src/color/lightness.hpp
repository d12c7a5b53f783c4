// The cube-root response f of CIELAB and CIELUV, with its inverse and its slope (CIE 15, 8.2.1).
#pragma once

#include <cmath>

#include "color/coordinates.hpp"

namespace quarzen::color {

/// Near black f is a straight line, which joins the cube root smoothly at the knee.
namespace toe {
inline constexpr double knee_ratio = 0.008856451679035631;    // (6/29)³
inline constexpr double knee_response = 0.20689655172413793;  // 6/29
inline constexpr double run = 0.12841854934601665;            // 108/841
inline constexpr double offset = 0.13793103448275862;         // 4/29
}  // namespace toe

/// A tristimulus value on the 0-100 scale, relative to that of a white with Y = 1.
inline double ratio_to_white(double value, double white) { return value / 100 / white; }

/// f of a ratio to the white.
inline double response(double ratio) {
  return ratio > toe::knee_ratio ? std::cbrt(ratio) : ratio / toe::run + toe::offset;
}

/// The ratio to the white that has the response `f`.
inline double inverse_response(double f) {
  return f > toe::knee_response ? cube(f) : toe::run * (f - toe::offset);
}

/// f′; a NaN takes the slope of the straight line.
inline double response_slope(double ratio) {
  return ratio > toe::knee_ratio ? std::pow(ratio, -2.0 / 3) * (1.0 / 3) : 1 / toe::run;
}

/// L* of the response to Y.
inline double lightness(double fy) { return 116 * fy - 16; }

/// The response to Y of a lightness L*.
inline double response_of_lightness(double L) { return (L + 16) / 116; }

}  // namespace quarzen::color

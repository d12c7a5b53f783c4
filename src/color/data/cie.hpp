// The spectral tables published by the CIE.
#pragma once

#include <array>
#include <cstddef>

namespace quarzen::color::cie {

using CmfTable = std::array<double, 471>;  ///< 360 to 830 nm in steps of 1 nm.
using Table1nm = std::array<double, 401>;  ///< 380 to 780 nm in steps of 1 nm.
using Table5nm = std::array<double, 81>;   ///< 380 to 780 nm in steps of 5 nm.

inline constexpr std::size_t first_cmf_wavelength = 360;

struct ColorMatchingFunctions {
  CmfTable x_bar, y_bar, z_bar;
};

extern const ColorMatchingFunctions observer_1931, observer_1964;

/// Relative spectral power distributions.
extern const Table1nm illuminant_a, illuminant_d65;
extern const Table5nm illuminant_b, illuminant_c, illuminant_d55, illuminant_d75;

/// The mean of daylight and its two characteristic vectors.
extern const Table5nm daylight_s0, daylight_s1, daylight_s2;

inline constexpr std::size_t test_color_count = 14;

/// Spectral radiance factors of TCS01 to TCS14.
extern const std::array<Table5nm, test_color_count> test_colors;

}  // namespace quarzen::color::cie

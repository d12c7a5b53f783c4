// The light sources that can serve as a reference white.
#pragma once

#include <cstdint>
#include <optional>

#include "color/coordinates.hpp"
#include "color/observer.hpp"
#include "color/spectrum.hpp"

namespace quarzen::color {

/// Every other code, 7 among them, names no light source and gives nothing.
enum class ReferenceWhite : std::uint8_t {
  A = 1,
  B = 2,
  C = 3,
  D55 = 4,
  D65 = 5,
  D75 = 6,
  BlackBody = 8,
  E = 9,
  Custom = 10,
};

struct LightSource {
  ReferenceWhite kind;
  double temperature = 0;                   ///< Of `BlackBody`, in kelvin.
  std::optional<SampledSpectrum> custom{};  ///< Of `Custom`.
};

/// The published white point; nothing for `BlackBody` and `Custom`.
std::optional<XyPair> tabulated_white_point(ReferenceWhite kind, Observer observer);

/// The published white point where there is one, else the chromaticity of the spectrum.
std::optional<XyPair> illuminant_chromaticity(const LightSource& source, Observer observer);

/// X, Y, Z with Y = 100, always from the spectrum; zeros if that has no luminance.
std::optional<XyzTriple> reference_white_xyz(const LightSource& source, Observer observer);

}  // namespace quarzen::color

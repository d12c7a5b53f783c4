// Correlated colour temperature, always for the 2° observer.
#pragma once

#include <optional>

#include "color/coordinates.hpp"
#include "color/spectrum.hpp"

namespace quarzen::color {

struct CctDuv {
  double cct;  ///< Kelvin.
  double duv;  ///< Distance from the Planckian locus in the CIE 1960 UCS; positive above it.
};

/// Nothing outside 1000 K to 10⁶ K or farther than 0.05 from the locus. `xyz` may have any scale;
/// if it has no chromaticity, both values are NaN.
std::optional<CctDuv> robertson_cct_duv(const XyzTriple& xyz);

/// The same of a caller's spectrum; also nothing if that cannot be resampled.
std::optional<CctDuv> cct_duv_of_spd(const SampledSpectrum& spd);

}  // namespace quarzen::color

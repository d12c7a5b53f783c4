// The colour rendering index of a light source (CIE 13.3), always for the 2° observer.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "color/cct.hpp"
#include "color/data/cie.hpp"
#include "color/spectrum.hpp"
#include "support/strided.hpp"

namespace quarzen::color {

struct CriResult {
  double general;                                     ///< Ra, the mean of R1 to R8.
  std::array<double, cie::test_color_count> special;  ///< R1 to R14.
  CctDuv temperature;
};

/// Nothing if the spectrum cannot be resampled, has no correlated colour temperature or one above
/// 25 000 K, or renders a test colour so badly that its adapted chromaticity is not a real one.
std::optional<CriResult> cri_of_spd(const SampledSpectrum& spd);

/// `cri_of_spd` of each row times `light_source`, over the shorter of the two, on the pool.
std::vector<std::optional<CriResult>> cri_of_filtered_source(std::span<const double> wavelengths,
                                                             const Strided<double, 2>& samples,
                                                             std::span<const double> light_source);

}  // namespace quarzen::color

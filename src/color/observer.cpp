// Sums over the colour-matching functions.
#include "color/observer.hpp"

#include <numeric>

namespace quarzen::color {

cie::CmfTable cmf_wavelengths() {
  cie::CmfTable wavelengths;
  // Steps of 1 nm. Whole numbers this small are exact in a double, so counting up gathers no
  // rounding error.
  std::iota(wavelengths.begin(), wavelengths.end(), double{cie::first_cmf_wavelength});
  return wavelengths;
}

XyzTriple tristimulus_sums(const Spectrum& spectrum, Observer observer) {
  double X = 0, Y = 0, Z = 0;
  for (std::size_t i = 0; i < grid_size; ++i) {
    // `i` indexes the standard grid for both factors; `cmf_row` adds the offset into the longer
    // tables.
    const auto [x_bar, y_bar, z_bar] = cmf_row(observer, i);
    X += spectrum[i] * x_bar;
    Y += spectrum[i] * y_bar;
    Z += spectrum[i] * z_bar;
  }
  return {X, Y, Z};
}

XyzTriple source_xyz(const Spectrum& spectrum, Observer observer) {
  // A common factor: it sets the absolute level of X, Y and Z but leaves their ratios alone.
  constexpr double luminous_efficacy = 683;
  return scaled(tristimulus_sums(spectrum, observer), luminous_efficacy);
}

std::optional<XyzTriple> xyz_of_spd(const SampledSpectrum& spd) {
  const auto spectrum = resample_to_standard_grid(spd);
  if (!spectrum) return std::nullopt;
  return source_xyz(*spectrum, Observer::cie1931);
}

}  // namespace quarzen::color

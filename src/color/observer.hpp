// The two standard observers, and how they see a spectrum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "color/coordinates.hpp"
#include "color/data/cie.hpp"
#include "color/spectrum.hpp"

namespace quarzen::color {

enum class Observer : std::uint8_t {
  cie1931 = 1,  ///< 2° field.
  cie1964 = 2,  ///< 10° field.
};

constexpr std::optional<Observer> observer_from_code(std::uint8_t code) {
  if (code != 1 && code != 2) return std::nullopt;
  return Observer{code};
}

/// The wavelengths of `cmf_tables` in nanometres, which reach beyond the standard grid.
cie::CmfTable cmf_wavelengths();

inline const cie::ColorMatchingFunctions& cmf_tables(Observer observer) {
  return observer == Observer::cie1931 ? cie::observer_1931 : cie::observer_1964;
}

/// x̄, ȳ, z̄ at point `i` of the standard grid.
inline XyzTriple cmf_row(Observer observer, std::size_t i) {
  const auto& [x_bar, y_bar, z_bar] = cmf_tables(observer);
  const std::size_t j = i + (first_wavelength - cie::first_cmf_wavelength);
  return {x_bar[j], y_bar[j], z_bar[j]};
}

/// Σ S x̄, Σ S ȳ and Σ S z̄, added up by increasing wavelength.
XyzTriple tristimulus_sums(const Spectrum& spectrum, Observer observer);

/// X, Y, Z of a light source: its sums times the luminous efficacy of 683 lm/W.
XyzTriple source_xyz(const Spectrum& spectrum, Observer observer);

/// The same of a caller's spectrum for the 2° observer; nothing if it cannot be resampled.
std::optional<XyzTriple> xyz_of_spd(const SampledSpectrum& spd);

}  // namespace quarzen::color

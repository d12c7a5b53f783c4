// The standard wavelength grid, and the rule that brings any other spectrum onto it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "color/data/cie.hpp"

namespace quarzen::color {

/// The standard grid runs from 380 to 780 nm in steps of 1 nm.
inline constexpr std::size_t first_wavelength = 380, last_wavelength = 780;
inline constexpr std::size_t grid_size = last_wavelength - first_wavelength + 1;

inline constexpr double metres_per_nanometre = 1e-9;

/// One value per point of the standard grid.
using Spectrum = std::array<double, grid_size>;

/// The spectrum whose point i has the value `at(i)`.
template <class At>
Spectrum make_spectrum(const At& at) {
  Spectrum spectrum;
  for (std::size_t i = 0; i < grid_size; ++i) spectrum[i] = at(i);
  return spectrum;
}

/// The wavelength of a grid point in nanometres.
constexpr double grid_wavelength(std::size_t i) {
  return static_cast<double>(first_wavelength + i);
}

Spectrum standard_wavelengths();

/// A caller's spectrum. Its wavelengths are in metres if none exceeds 0.001, else in nanometres.
struct SampledSpectrum {
  std::span<const double> wavelengths, values;
};

/// Interpolates linearly, and holds the first and the last value beyond them.
///
/// Three or more wavelengths need a value each; they may come in any order, and of those within one
/// picometre the last counts. Exactly two are the ends of an even spread of all the values; a NaN
/// end or no values is then a fault. Anything else gives nothing.
std::optional<Spectrum> resample_to_standard_grid(const SampledSpectrum& spectrum);

/// `values`, of which there must be some, spread evenly from `low` to `high` (metres).
Spectrum spread_evenly(double low, double high, std::span<const double> values);

/// A stored 5 nm table on the standard grid.
Spectrum embedded_spd_401(const cie::Table5nm& table);

}  // namespace quarzen::color

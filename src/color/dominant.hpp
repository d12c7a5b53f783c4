// Dominant wavelength, complementary wavelength and excitation purity (CIE 15, 9.1).
//
// `xy` is the stimulus and `xy_n` the white point. A search gives nothing if its ray misses the
// spectral locus, as when the two coincide.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "color/coordinates.hpp"
#include "color/observer.hpp"
#include "support/strided.hpp"

namespace quarzen::color {

struct DominantWavelengthResult {
  /// Whole nanometres. If the ray crosses the line of purples, minus that of the opposite ray.
  double wavelength;
  XyPair xy_wl;   ///< Where the ray first meets the locus or the line of purples.
  XyPair xy_cwl;  ///< The same point, or for a negative wavelength that of the opposite ray.
};

/// Along the ray from the white point through the stimulus.
std::optional<DominantWavelengthResult> find_dominant_wavelength(const XyPair& xy,
                                                                 const XyPair& xy_n,
                                                                 Observer observer);

/// Along the ray from the stimulus through the white point.
std::optional<DominantWavelengthResult> find_complementary_wavelength(const XyPair& xy,
                                                                      const XyPair& xy_n,
                                                                      Observer observer);

/// 0 at the white point, 1 on the locus or the line of purples, and more beyond them.
std::optional<double> excitation_purity(const XyPair& xy, const XyPair& xy_n, Observer observer);

/// Dominant wavelength, complementary wavelength and purity of each row, with NaN for nothing.
/// Faults if the rows or `xy_n` have fewer than two elements.
std::vector<Triple> dominant_wavelength_batch(const Strided<double, 2>& xy_batch,
                                              std::span<const double> xy_n, Observer observer);

}  // namespace quarzen::color

// The colour of a reflecting or transmitting sample, on a wavelength grid of the caller's own.
//
// Arrays are paired by index, and every sum is added up by increasing index. A perfect reflector
// has Y = 100; under an illuminant without luminance every sample is black.
#pragma once

#include <span>
#include <vector>

#include "color/coordinates.hpp"
#include "support/strided.hpp"

namespace quarzen::color {

/// The light that a sample is seen in and the observer who sees it.
struct Viewing {
  std::span<const double> illuminant, cmf_x, cmf_y, cmf_z;
  double wavelength_step;
};

/// Sums over the length of `sample`; faults if one of the other arrays is shorter.
XyzTriple sample_to_xyz(std::span<const double> sample, const Viewing& viewing);

/// One colour per row, computed on the pool. Sums over the length of the illuminant; faults if the
/// rows or one of the other arrays are shorter. The last bits may differ from `sample_to_xyz`.
std::vector<XyzTriple> sample_to_xyz_batch(const Strided<double, 2>& samples,
                                           const Viewing& viewing);

}  // namespace quarzen::color

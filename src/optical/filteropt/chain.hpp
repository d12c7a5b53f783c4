// The transmittance of a chain of precomputed transfer matrices.
#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quarzen::optical {

/// One 2x2 matrix per wavelength, as views of the planes m00, m01, m10 and m11.
using BlockView = std::array<std::span<const std::complex<double>>, 4>;

/// Writes the transmittance of `blocks`, the first of which lies on the substrate, at the
/// wavelengths of `eff_na`: all of them, or those in [`begin`, `end`). Without blocks it is zero.
///
/// Faults if `out` is shorter than `eff_na`; likewise, given blocks, for `eff_ns` or a plane.
void chain_transmittance(std::span<const BlockView> blocks,
                         std::span<const std::complex<double>> eff_na,
                         std::span<const std::complex<double>> eff_ns, std::span<double> out,
                         std::size_t begin = 0, std::size_t end = SIZE_MAX);

}  // namespace quarzen::optical

// Derivatives by the refractive index N = n - ik of each layer and of the substrate, at fixed α.
//
// Each comes in two steps: a pass that builds on the amplitudes of the last forward pass, and a
// read-out for `Trans`, `Refl`, `BRefl` or `Absorp`. Any other code is a fault.
#pragma once

#include "optical/props/spectral.hpp"

namespace quarzen::optical {

/// The derivatives of a characteristic by n and by k.
struct IndexDerivs {
  std::vector<double> d_nr, d_k;
};

/// From `slope_of(b)`, whose real part is the derivative by n and imaginary part that by k.
IndexDerivs collect_index_derivs(const Grid& grid, auto slope_of) {
  IndexDerivs derivs{grid.rows(1), grid.rows(1)};
  for (std::size_t b = 0; b < grid.n_blocks(); ++b) {
    const SimdComplex4 slope = slope_of(b);
    grid.unpack(slope.re, b, derivs.d_nr.data());
    grid.unpack(slope.im, b, derivs.d_k.data());
  }
  return derivs;
}

/// Fills `ri_derivs`. Layers of one material are differentiated each on its own.
void forward_ri_deriv(KoraProps& props);

/// One row per layer.
IndexDerivs get_spectral_ri_deriv(const KoraProps& props, SpectralChar code);

/// Fills `substrate_ri_derivs`.
void forward_substrate_ri_deriv(KoraProps& props);

/// A single row.
IndexDerivs get_spectral_substrate_ri_deriv(const KoraProps& props, SpectralChar code);

/// The derivative of the substrate's effective index by its index, at block `b`.
SimdComplex4 substrate_admittance_deriv(const Spec& spec, std::size_t b);

}  // namespace quarzen::optical

// From the derivatives of the amplitudes to those of the spectral characteristics.
//
// Results have one row of `n_points` values per parameter. The amplitudes are those of the last
// pass of any kind. Derivatives that were never computed, and an empty grid, are faults.
#pragma once

#include "optical/props/spectral.hpp"

namespace quarzen::optical {

inline void require_points(const Grid& grid) {
  require(grid.n_points > 0, "the design has no spectral points");
}

/// The w for which a change da of the amplitude of `beam` at block `b` changes `quantity` by
/// Re(w da). The quantity is a power, a logarithm of one, or a phase; a phase difference counts as
/// the phase at each single point.
SimdComplex4 amplitude_weight(const KoraProps& props, Quantity quantity, Beam beam, std::size_t b);

/// Which real parameter the stored complex derivatives are read for.
enum class Along {
  parameter,   ///< The parameter itself; of an index N = n - ik, the real part n.
  extinction,  ///< The k of an index.
};

/// Fills `out` from as many rows of `derivs`, for `Absorp` or a code that has an
/// `amplitude_weight`.
void read_derivatives(const KoraProps& props, SpectralChar code, const AmplitudeDerivs& derivs,
                      std::span<double> out, Along along = Along::parameter);

/// The thickness derivatives, per nm, for as many layers as `out` has rows.
void get_spectral_deriv(const KoraProps& props, SpectralChar code, std::span<double> out);

/// The same for the first `n_active` layers; `InvalidValue` unless that is from 1 to `n_layers`.
std::vector<double> spectral_deriv_partial(const KoraProps& props, SpectralChar code,
                                           std::size_t n_active);

}  // namespace quarzen::optical

// The coating together with the back side of its substrate. The substrate is too thick for
// interference, so the round trips inside it add up in power.
#pragma once

#include "optical/props/index_derivs.hpp"

namespace quarzen::optical {

/// What lies behind the coating. Each list has at least one value per point.
struct BackSide {
  std::span<const double> back_t;   ///< The back surface's transmittance.
  std::span<const double> back_br;  ///< Its reflectance from inside the substrate.
  std::span<const double> ash;      ///< The share of the power that survives one crossing.
};

/// Transmittance, reflectance, back reflectance and absorptance, or rows of their derivatives.
struct Powers {
  std::vector<double> t, r, br, a;
};

/// The powers of the whole part. `back_r` is the back surface's reflectance from outside.
Powers combine_backside(const KoraProps& props, const BackSide& back,
                        std::span<const double> back_r);

/// Their derivatives by the thicknesses of the first `n_active` layers, from 1 to `n_layers`.
Powers backside_thickness_derivs(const KoraProps& props, const BackSide& back,
                                 std::size_t n_active);

/// One power's derivatives by each layer's index, after `forward_ri_deriv`. `InvalidValue` for a
/// code that is no power.
IndexDerivs combine_backside_ri_deriv(const KoraProps& props, const BackSide& back,
                                      SpectralChar code);

/// The derivatives of T, R or A by the substrate's index, after `forward_substrate_ri_deriv`. They
/// go through the coating, the attenuation and the back surface, taken as bare towards `exit_ri`.
IndexDerivs combine_backside_substrate_ri_deriv(const KoraProps& props, const BackSide& back,
                                                std::span<const c64> exit_ri,
                                                double substrate_thickness_mm, SpectralChar code);

}  // namespace quarzen::optical

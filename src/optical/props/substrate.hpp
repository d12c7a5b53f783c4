// A thick substrate: how much light survives a crossing, and what its bare back surface reflects.
#pragma once

#include "optical/props/index_derivs.hpp"

namespace quarzen::optical {

// The first two work on the caller's own grid: one result for each `alpha`, point i belonging to
// wavelength i mod `n_wavelengths`. The other lists must have exactly `n_wavelengths` values.

/// The share of the power that survives one crossing. Wavelengths are in nm.
std::vector<double> compute_ash(std::span<const double> wavelengths,
                                std::span<const c64> substrate_ri, std::span<const double> alpha,
                                double substrate_thickness_mm, std::size_t n_wavelengths);

/// The reflectance of the uncoated interface to the exit medium, from inside the substrate.
std::vector<double> compute_bare_back_refl(std::span<const c64> substrate_ri,
                                           std::span<const c64> exit_ri,
                                           std::span<const double> alpha, bool is_p_pol,
                                           std::size_t n_wavelengths);

/// The derivatives of the logarithm of `compute_ash` by the substrate's index, on a design's grid.
IndexDerivs log_ash_derivs(const Spec& spec, double substrate_thickness_mm);

/// Those of `compute_bare_back_refl`. `exit_ri` has at least one value per wavelength.
IndexDerivs bare_back_refl_derivs(const Spec& spec, std::span<const c64> exit_ri);

}  // namespace quarzen::optical

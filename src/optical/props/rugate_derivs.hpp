// Derivatives by the fractions of a rugate layer, with which an optimiser shapes its profile.
//
// Both need the layer's description and fractions, a forward pass and `calc_m_left_right`. They
// know the powers and the phases; any other characteristic gives zeros.
#pragma once

#include "optical/props/spectral.hpp"

namespace quarzen::optical {

/// One row per slice, in time proportional to their number.
std::vector<double> rugate_fraction_derivs(const KoraProps& props, std::size_t layer,
                                           SpectralChar code);

/// One row per parameter of the profile. `jacobian` holds, parameter by parameter, the derivative
/// of each fraction.
std::vector<double> rugate_parameter_derivs(const KoraProps& props, std::size_t layer,
                                            SpectralChar code, std::span<const double> jacobian,
                                            std::size_t n_params);

}  // namespace quarzen::optical

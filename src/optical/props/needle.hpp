// Needle sensitivity: where in a layer it would pay to insert a thin film of another material.
#pragma once

#include "optical/props/spectral.hpp"

namespace quarzen::optical {

/// The change of a power or a phase per nm of needle, one row for each depth in `z`.
///
/// Depths are in nm from the substrate, and are not required to lie inside `layer`, which counts as
/// a homogeneous film. `material_ri` is the candidate's index per wavelength. A phase difference
/// gives the phase at each single point. Needs a forward pass and `calc_m_left_right`.
///
/// Each depth is worked in single precision: good to about 1e-4 of the largest value for phases of
/// some radians, and non-finite where the host attenuates an amplitude by more than about e⁸⁹.
std::vector<double> get_v_spechar(const KoraProps& props, std::size_t layer,
                                  std::span<const double> z, std::span<const c64> material_ri,
                                  SpectralChar code);

}  // namespace quarzen::optical

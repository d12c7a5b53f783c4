// Group delay and group-delay dispersion.
#pragma once

#include "optical/props/koraprops.hpp"

namespace quarzen::optical {

/// Fills the group delays of t, tau and btau, and if asked the thickness derivatives of the first
/// two. It needs no forward pass and changes no other result.
///
/// The phases are differentiated by the wave number at fixed indices, so material dispersion is
/// left out, and every layer counts as a homogeneous film of its material.
void compute_gd_gdd(KoraProps& props, bool calc_derivatives);

}  // namespace quarzen::optical

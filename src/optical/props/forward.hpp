// The forward pass: from the layers to the total matrix and the amplitudes.
#pragma once

#include "optical/props/koraprops.hpp"

namespace quarzen::optical {

/// Fills `total_m` and `amplitudes`, and `thickness_derivs` if asked; otherwise those stay as they
/// were. Time and memory are linear in the number of layers.
void forward(KoraProps& props, bool calc_derivatives);

}  // namespace quarzen::optical

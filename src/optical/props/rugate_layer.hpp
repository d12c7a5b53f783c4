// A graded-index layer: slices of equal thickness, each a mixture of two components.
#pragma once

#include "optical/props/grid.hpp"

namespace quarzen::optical {

/// The rule that gives a mixture its index (Sihvola, Electromagnetic Mixing Formulas).
enum class RugateMethod : std::uint8_t {
  linear_permittivity,
  bruggeman,
  linear_index,
  maxwell_garnett,  ///< The high-index component is the host.
};

/// `InvalidValue` for a code above 3.
RugateMethod rugate_method_from_u8(std::uint8_t code);

struct RugateLayer {
  /// The components' indices per wavelength. Their lengths are checked when they are used.
  std::vector<c64> high_ri, low_ri;
  std::size_t n_slices;
  RugateMethod method;
};

/// The two components of a rugate layer at the points of one block.
struct Mixture {
  RugateMethod method;
  SimdComplex4 high, low;

  /// The index at the share `fraction` of the high-index component.
  SimdComplex4 index(double fraction) const;

  /// The derivative of that index by the fraction; zero where the rule is singular.
  SimdComplex4 slope(double fraction, SimdComplex4 mixed_index) const;
};

}  // namespace quarzen::optical

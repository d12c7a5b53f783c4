/*
 * Computes the refractive index of a two-component mixture on SIMD blocks, and its derivative by
 * the high-index share. Apart from the linear index rule, both methods square the indices to
 * permittivities, mix those and return to an index by a root or a division by 2n. The slope takes
 * the index at the same fraction as an argument, so `index` has to run first.
 */
#include "optical/props/rugate_layer.hpp"

#include "support/fault.hpp"

namespace quarzen::optical {
namespace {

using enum RugateMethod;

SimdComplex4 twice(SimdComplex4 z) { return z + z; }

auto vanishes(SimdComplex4 z) { return abs2(z) < SimdReal4(1e-60); }

/// The root with a positive real part, if there is one, of 2e² - Be - eH eL = 0.
SimdComplex4 effective_medium_mix(SimdComplex4 e_high, SimdComplex4 e_low, SimdReal4 f) {
  const SimdReal4 half(0.5);
  // With half of B the solutions are (B/2 ± √((B/2)² + 2 eH eL)) / 2. For permittivities 4 and 1
  // at f = 1, B/2 is 3.5 and the root 4.5, so the upper solution is 4 and the index 2, that of the
  // pure high component.
  const SimdComplex4 half_b = (e_high * (3 * f - 1) + e_low * (3 * (1 - f) - 1)) * half;
  const SimdComplex4 root = sqrt(square(half_b) + twice(e_high * e_low));
  const SimdComplex4 upper = (half_b + root) * half, lower = (half_b - root) * half;
  return sqrt(select(upper.re > SimdReal4(0), upper, lower));
}

/// de/df, by implicit differentiation of Bruggeman's condition Σ f (eᵢ - e) / (eᵢ + 2e) = 0.
SimdComplex4 bruggeman_slope(SimdComplex4 e_high, SimdComplex4 e_low, SimdReal4 f, SimdComplex4 e) {
  const SimdComplex4 high = e_high + twice(e), low = e_low + twice(e);
  const SimdComplex4 by_f = (e_high - e) / high - (e_low - e) / low;
  // This is minus the condition's derivative by e, because (eᵢ - e) / (eᵢ + 2e) has the derivative
  // -3eᵢ / (eᵢ + 2e)². The quotient below therefore needs no sign.
  const SimdComplex4 by_e = e_high / square(high) * (3 * f) + e_low / square(low) * (3 * (1 - f));
  return select(vanishes(high) | vanishes(low) | vanishes(by_e), SimdComplex4{}, by_f / by_e);
}

/// Low-index spheres in the high-index host.
struct Inclusions {
  SimdComplex4 polarizability, screening;
  SimdReal4::batch_bool_type resonant;

  Inclusions(SimdComplex4 e_high, SimdComplex4 e_low, SimdReal4 f)
      : polarizability((e_low - e_high) / (e_low + twice(e_high))),
        screening(polarizability * (1 - f)),
        resonant(vanishes(e_low + twice(e_high))) {}
};

}  // namespace

RugateMethod rugate_method_from_u8(std::uint8_t code) {
  if (code > 3) throw InvalidValue("method must be 0-3");
  return static_cast<RugateMethod>(code);
}

[[gnu::flatten]] SimdComplex4 Mixture::index(double fraction) const {
  const SimdReal4 f(fraction), one(1);
  const SimdComplex4 e_high = square(high), e_low = square(low);
  if (method == linear_index) return high * f + low * (1 - f);
  if (method == linear_permittivity) return sqrt(e_high * f + e_low * (1 - f));
  if (method == bruggeman) return effective_medium_mix(e_high, e_low, f);
  const auto [polarizability, screening, resonant] = Inclusions(e_high, e_low, f);
  // The quotient is evaluated in resonant lanes too; the select then replaces it with the host's
  // index.
  return select(resonant, high, sqrt(e_high * (one + twice(screening)) / (one - screening)));
}

SimdComplex4 Mixture::slope(double fraction, SimdComplex4 mixed_index) const {
  if (method == linear_index) return high - low;
  const SimdReal4 f(fraction), one(1);
  const SimdComplex4 e_high = square(high), e_low = square(low);
  SimdComplex4 de = e_high - e_low;
  if (method == bruggeman) {
    de = bruggeman_slope(e_high, e_low, f, square(mixed_index));
  } else if (method == maxwell_garnett) {
    const auto [polarizability, screening, resonant] = Inclusions(e_high, e_low, f);
    de = select(resonant | vanishes(one - screening), SimdComplex4{},
                e_high * polarizability / square(one - screening) * SimdReal4(-3));
  }
  // The chain rule for e = n² gives dn = de / 2n.
  return select(vanishes(mixed_index), SimdComplex4{}, de / twice(mixed_index));
}

}  // namespace quarzen::optical

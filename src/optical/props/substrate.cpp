/*
 * Computes the loss in a thick substrate and the reflection at its bare back, as values on a
 * caller's grid and as derivatives by the substrate's index on a design's grid. Both versions
 * share `attenuation_scale` and `reflection`, so a change to either helper affects values and
 * derivatives together. The derivative functions hand `collect_index_derivs` a complex w per
 * block, such that a change dN of the index changes the result by Re(w dN).
 */
#include "optical/props/substrate.hpp"

namespace quarzen::optical {
namespace {

/// The logarithm of the surviving power, per unit of Im q: the amplitude's decay, counted twice.
template <kernel::Real T>
T attenuation_scale(T k0, double thickness_mm) {
  // The wave number is per nm, so the thickness must be in nm too. With k0 = 0.01 and 1 mm the
  // scale is 20000, and Im q = -0.00001 leaves exp(-0.2) = 0.82 of the power.
  constexpr double nm_per_mm = 1e6;
  return k0 * (2 * thickness_mm * nm_per_mm);
}

template <kernel::Real T>
kernel::Complex<T> reflection(kernel::Complex<T> from, kernel::Complex<T> into) {
  return (from - into) / (from + into);
}

/// `value_at(wavelength index, alpha)` for each point of a caller's grid.
std::vector<double> map_points(std::span<const double> alpha, std::size_t n_wavelengths,
                               auto value_at) {
  // The check guards the modulo below; an empty `alpha` passes even without wavelengths and gives
  // an empty result.
  require(n_wavelengths > 0 || alpha.empty(),
          "attempt to calculate the remainder with a divisor of zero");
  std::vector<double> values(alpha.size());
  for (std::size_t i = 0; i < alpha.size(); ++i) values[i] = value_at(i % n_wavelengths, alpha[i]);
  return values;
}

}  // namespace

std::vector<double> compute_ash(std::span<const double> wavelengths,
                                std::span<const c64> substrate_ri, std::span<const double> alpha,
                                double substrate_thickness_mm, std::size_t n_wavelengths) {
  require_length(substrate_ri.size(), n_wavelengths);
  require_length(wavelengths.size(), n_wavelengths);
  return map_points(alpha, n_wavelengths, [&](std::size_t w, double lateral) {
    const auto q = decaying_normal_index(kernel::constant<double>(substrate_ri[w]), lateral);
    const double k0 = kernel::wave_number(wavelengths[w]);
    return std::exp(attenuation_scale(k0, substrate_thickness_mm) * q.im);
  });
}

std::vector<double> compute_bare_back_refl(std::span<const c64> substrate_ri,
                                           std::span<const c64> exit_ri,
                                           std::span<const double> alpha, bool is_p_pol,
                                           std::size_t n_wavelengths) {
  require_length(substrate_ri.size(), n_wavelengths);
  require_length(exit_ri.size(), n_wavelengths);
  return map_points(alpha, n_wavelengths, [&](std::size_t w, double lateral) {
    const auto eta = [&](c64 index) {
      return half_space_effective_index(kernel::constant<double>(index), lateral, is_p_pol);
    };
    // Effective indices of 1.5 inside and 1 outside give r = 0.2 and a reflectance of 0.04.
    return abs2(reflection(eta(substrate_ri[w]), eta(exit_ri[w])));
  });
}

IndexDerivs log_ash_derivs(const Spec& spec, double substrate_thickness_mm) {
  return collect_index_derivs(spec.grid, [&](std::size_t b) {
    const Wave& wave = spec.waves[b];
    const SimdComplex4 index = spec.grid.spread<c64>(spec.substrate_ri, b);
    // With q² = N² - alpha² and alpha held fixed, dq/dN = N / q.
    const SimdComplex4 dq = index / decaying_normal_index(index, wave.alpha);
    // The logarithm is the scale times Im q, and Im(dq dN) = Re(-i dq dN).
    return -times_i(dq) * attenuation_scale(wave.k0, substrate_thickness_mm);
  });
}

IndexDerivs bare_back_refl_derivs(const Spec& spec, std::span<const c64> exit_ri) {
  require_at_least(exit_ri.size(), spec.grid.n_wavelengths);
  return collect_index_derivs(spec.grid, [&](std::size_t b) {
    const Wave& wave = spec.waves[b];
    const SimdComplex4 inside = spec.media[b].substrate;
    const SimdComplex4 outside =
        half_space_effective_index(spec.grid.spread(exit_ri, b), wave.alpha, wave.p_polarised);
    // The derivative of r by the inner index is 2 · outside / (inside + outside)²; the last factor
    // leads on to the substrate's refractive index.
    const SimdComplex4 dr =
        (outside + outside) / square(inside + outside) * substrate_admittance_deriv(spec, b);
    // From R = |r|² follows dR = 2 Re(conj(r) dr). For 1.5 against 1, dr is 0.32 and the result
    // 0.2 · 0.64 = 0.128 per unit of the inner effective index.
    return conj(reflection(inside, outside)) * (dr + dr);
  });
}

}  // namespace quarzen::optical

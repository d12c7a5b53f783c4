/*
 * Differentiates the amplitudes or the total matrix by a refractive index, then converts the
 * result into slopes of the powers. The layer pass sweeps the stack and keeps one row per layer,
 * while the substrate pass needs only the finished total matrix and amplitudes. Both passes leave
 * their results in `props` for the read-outs, so a pass has to be repeated after every new forward
 * pass before its read-out is used.
 */
#include "optical/props/index_derivs.hpp"

#include "optical/props/spectral_derivs.hpp"
#include "optical/props/stack.hpp"

namespace quarzen::optical {
namespace {

template <class Number>
void differentiate_by_index(KoraProps& props, const Stack<Number>& stack) {
  const Spec& spec = props.spec;
  const auto by_index = [&](const Layer& layer, std::size_t b, const auto& film, const auto& around,
                            std::size_t k) {
    const Wave& wave = spec.waves[b];
    // The material's index is narrowed to the number type of the stack, so that the matrices keep
    // that type.
    const Number index = kernel::as<Number>(spec.indices(layer.material)[b]);
    const SimdReal4 k0_d = wave.k0 * layer.thickness;
    // The layer's matrix is differentiated and multiplied by the product below it.
    return index_derivative(around.matrix[k], film, index, k0_d, wave.p_polarised) *
           around.below[k];
  };
  const SweepSpace<kernel::Mat2<Number>> space(stack.size());
  props.ri_derivs.resize<Number>(stack.size(), spec.grid);
  spec.grid.for_each_tile([&](Tile tile) {
    stack.differentiate(props, tile, space.ascend(tile, stack), by_index, props.ri_derivs);
  });
}

/// The derivative of the power of `beam` by the substrate's n (real part) and k (imaginary part).
SimdComplex4 substrate_slope(const KoraProps& props, Beam beam, std::size_t b) {
  if (beam == Beam::none) {
    // A is 1 - T - R, so its slope is minus the sum of theirs.
    return -substrate_slope(props, Beam::transmitted, b) -
           substrate_slope(props, Beam::reflected, b);
  }
  const auto& [dt, dtau, dbtau, dm, gradients] = props.substrate_ri_derivs;
  const auto& derivs = choose(beam, dt, dtau, dbtau);
  // This stops a read of blocks for which `forward_substrate_ri_deriv` has made no room.
  require_index(b, derivs.size());
  // One complex number carries both derivatives. As N = n - ik, a step in k multiplies the slope
  // by -i, and the real part of -i * (a + ib) is b, the imaginary part.
  const SimdComplex4 slope = amplitude_weight(props, Quantity::power, beam, b) * derivs[b];
  if (beam != Beam::transmitted) return slope;
  // The transmittance also holds the substrate's effective index as a factor of its own.
  const SimdReal4 per_admittance = abs2(props.amplitudes[b].t) / props.spec.media[b].ambient.re;
  return slope + substrate_admittance_deriv(props.spec, b) * per_admittance;
}

}  // namespace

void forward_ri_deriv(KoraProps& props) {
  with_stack(props, layer_of, [&](const auto& stack) { differentiate_by_index(props, stack); });
}

IndexDerivs get_spectral_ri_deriv(const KoraProps& props, SpectralChar code) {
  if (!is_power(code)) fail_unsupported("get_spectral_ri_deriv", code);
  const Spec& spec = props.spec;
  IndexDerivs derivs{spec.grid.rows(spec.n_layers()), spec.grid.rows(spec.n_layers())};
  // Both calls read the same stored derivatives: the first takes the slope along n, the second
  // along k.
  read_derivatives(props, code, props.ri_derivs, derivs.d_nr, Along::parameter);
  read_derivatives(props, code, props.ri_derivs, derivs.d_k, Along::extinction);
  return derivs;
}

void forward_substrate_ri_deriv(KoraProps& props) {
  const Spec& spec = props.spec;
  auto& [dt, dtau, dbtau, dm, gradients] = props.substrate_ri_derivs;
  props.substrate_ri_derivs.resize<SimdComplex4>(1, spec.grid);
  for (std::size_t b = 0; b < spec.grid.n_blocks(); ++b) {
    const auto& [t, bt, tau, btau] = props.amplitudes[b];
    const SimdComplex4 ambient = spec.media[b].ambient;
    // The denominator and the numerators are linear in the substrate's effective index. The two
    // terms of its coefficient are each divided by the denominator at once, to stay in range.
    const SimdComplex4 inv_den = t / ambient * SimdReal4(0.5);
    const SimdComplex4 upper = props.total_m[b].m01 * inv_den * ambient;
    const SimdComplex4 lower = props.total_m[b].m11 * inv_den;
    const SimdComplex4 d_eta = substrate_admittance_deriv(spec, b);
    const SimdComplex4 d_log_den = (upper + lower) * d_eta;
    dt[b] = -t * d_log_den;
    // The numerator of tau differs from the denominator in the sign of the `lower` term. The rest
    // is the quotient rule.
    dtau[b] = (upper - lower) * d_eta - tau * d_log_den;
    // The numerator of btau has the same coefficient of the substrate's effective index as the
    // denominator, so its relative change is `d_log_den` as well.
    dbtau[b] = d_log_den - btau * d_log_den;
  }
}

IndexDerivs get_spectral_substrate_ri_deriv(const KoraProps& props, SpectralChar code) {
  if (!is_power(code)) fail_unsupported("get_spectral_substrate_ri_deriv", code);
  return collect_index_derivs(
      props.spec.grid, [&](std::size_t b) { return substrate_slope(props, beam_of(code), b); });
}

SimdComplex4 substrate_admittance_deriv(const Spec& spec, std::size_t b) {
  const Wave& wave = spec.waves[b];
  // The index is given per wavelength and spread over the lanes. The angle enters through `alpha`,
  // which is held fixed.
  const SimdComplex4 index = spec.grid.spread<c64>(spec.substrate_ri, b);
  return effective_index_derivative(index, decaying_normal_index(index, wave.alpha),
                                    wave.p_polarised);
}

}  // namespace quarzen::optical

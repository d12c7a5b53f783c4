#include "optical/props/needle.hpp"

#include <numeric>

#include "kernel/needle.hpp"
#include "optical/props/layer_matrices.hpp"
#include "optical/props/partial_products.hpp"
#include "optical/props/spectral_derivs.hpp"

namespace quarzen::optical {
namespace {

/// Two blocks side by side, in single precision.
using SimdReal8f = kernel::Lanes<float>;

/// A layer's two faces, in nm from the substrate.
struct Faces {
  double lower, upper;
};

/// What a needle does at one block, prepared in double precision. The other layers are folded into
/// the gradient, which leaves numbers of ordinary size however large their products are.
struct NeedleTerms {
  kernel::Needle<SimdReal4> needle;
  kernel::AmplitudeGradient<SimdReal4> gradient;
};

/// Fills blocks `pair` in every row of those of `derivs` that are not empty.
void thin_film_needle_f32(const NeedleTerms& low, const NeedleTerms& high, Faces faces,
                          std::span<const double> z, std::array<std::size_t, 2> pair,
                          std::size_t n_blocks, AmplitudeDerivs& derivs) {
  const auto needle = narrow(low.needle, high.needle);
  const auto of_log_t = narrow(low.gradient.of_log_t, high.gradient.of_log_t);
  const auto of_tau = narrow(low.gradient.of_tau, high.gradient.of_tau);
  const auto of_btau = narrow(low.gradient.of_btau, high.gradient.of_btau);
  const auto phase = [&](double d) {
    return phase_thickness(needle.host.q, needle.k0, kernel::constant<SimdReal8f>(d));
  };

  for (std::size_t row = 0; row < z.size(); ++row) {
    const auto dm = needle.matrix_change(phase(faces.upper - z[row]), phase(z[row] - faces.lower));
    const auto write = [&](std::vector<SimdComplex4>& out, std::array<SimdComplex4, 2> values) {
      out[row * n_blocks + pair[0]] = values[0];
      out[row * n_blocks + pair[1]] = values[1];
    };
    if (!derivs.dt.empty()) {
      const auto d_log_t = widen(weighted_sum(of_log_t, dm));
      write(derivs.dt, {low.gradient.t * d_log_t[0], high.gradient.t * d_log_t[1]});
    }
    if (!derivs.dtau.empty()) write(derivs.dtau, widen(weighted_sum(of_tau, dm)));
    if (!derivs.dbtau.empty()) write(derivs.dbtau, widen(weighted_sum(of_btau, dm)));
  }
}

/// The changes of just those amplitudes that `code` is read from.
AmplitudeDerivs needle_amplitude_derivs(const KoraProps& props, std::size_t layer,
                                        std::span<const double> z,
                                        std::span<const kernel::Medium<SimdComplex4>> candidate,
                                        SpectralChar code) {
  const Spec& spec = props.spec;
  const Layer host = homogeneous_layer_of(props, layer);
  const auto films = spec.films<SimdComplex4>(host.material);
  const Neighbours neighbours(props, layer);
  const double start = std::accumulate(&props.thicknesses[0], &props.thicknesses[layer], 0.0);
  const auto terms = [&](std::size_t b) {
    return NeedleTerms{kernel::needle(films[b], candidate[b], spec.waves[b].k0),
                       props.gradient(b).between(neighbours.left(b), neighbours.right(b))};
  };

  const std::size_t n_blocks = spec.grid.n_blocks(), size = checked_product(z.size(), n_blocks);
  AmplitudeDerivs derivs;
  if (code == SpectralChar::Absorp) {
    derivs.dt.resize(size);
    derivs.dtau.resize(size);
  } else {
    choose(beam_of(code), derivs.dt, derivs.dtau, derivs.dbtau).resize(size);
  }
  kernel::for_each_run(0, n_blocks, 2, [&](std::size_t first, std::size_t count) {
    const std::size_t last = first + count - 1;
    thin_film_needle_f32(terms(first), terms(last), {start, start + host.thickness}, z,
                         {first, last}, n_blocks, derivs);
  });
  return derivs;
}

}  // namespace

std::vector<double> get_v_spechar(const KoraProps& props, std::size_t layer,
                                  std::span<const double> z, std::span<const c64> material_ri,
                                  SpectralChar code) {
  const auto candidate = candidate_eff_index(props.spec, material_ri);
  if (z.empty()) return {};
  const Quantity quantity = quantity_of(code);
  if (!is_power(code) && quantity != Quantity::phase && quantity != Quantity::phase_difference) {
    fail_unsupported("get_v_spechar", code);
  }
  const AmplitudeDerivs derivs = needle_amplitude_derivs(props, layer, z, candidate, code);
  std::vector<double> out = props.spec.grid.rows(z.size());
  read_derivatives(props, code, derivs, out);
  return out;
}

}  // namespace quarzen::optical

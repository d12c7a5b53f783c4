/*
 * Finds how a spectral quantity changes with the index profile of a rugate layer, first by the
 * mixing fraction of each slice. A sweep over the slices gives each one's effect on the layer's
 * matrix, and the stored products around the layer carry that on to the amplitudes. Derivatives by
 * other profile parameters follow from these through a Jacobian. Needs a forward pass, the layer's
 * fractions and `calc_m_left_right`.
 */
#include "optical/props/rugate_derivs.hpp"

#include "optical/props/partial_products.hpp"
#include "optical/props/spectral_derivs.hpp"
#include "optical/props/stack.hpp"

namespace quarzen::optical {
namespace {

AmplitudeDerivs slice_amplitude_derivs(const KoraProps& props, const Layer& layer,
                                       const Neighbours& neighbours) {
  const Grid& grid = props.spec.grid;
  const SweepSpace<SimdMatrix4> space(layer.fractions.size());
  AmplitudeDerivs derivs;
  derivs.resize<SimdComplex4>(layer.fractions.size(), grid);
  grid.for_each_tile([&](Tile tile) {
    auto gradients = gradients_of(props, tile);
    for (std::size_t k = 0, b = tile.first; k < tile.size; ++k, ++b) {
      // Folds the layers around this one into the gradient, so that the sweep below only has to
      // supply the change of this layer's own matrix, not that of the whole stack.
      gradients[k] = gradients[k].between(neighbours.left(b), neighbours.right(b));
    }
    const Slices slices(props.spec, layer, tile);
    const auto sweep = space.ascend(
        tile, [&](std::size_t slice, Tile, SimdMatrix4* out) { slices.matrices(slice, out); });
    sweep.descend([&](std::size_t slice, const auto& around) {
      return [&, slice, around](std::size_t k) {
        const SimdMatrix4 dm = slices.fraction_derivative(slice, k, around.matrix[k]);
        derivs.set(slice * grid.n_blocks() + tile.first + k, gradients[k],
                   around.total_change(k, dm));
      };
    });
  });
  return derivs;
}

}  // namespace

std::vector<double> rugate_fraction_derivs(const KoraProps& props, std::size_t layer,
                                           SpectralChar code) {
  const std::size_t n_slices = rugate_description(props.spec, layer).n_slices;
  require(props.rugate_fractions[layer].has_value(), "rugate fractions not set for layer");
  const Layer rugate = layer_of(props, layer);
  stored_products(props);  // Asked for even where the layer has no neighbours.

  std::vector<double> out = props.spec.grid.rows(n_slices);
  // For a code that is neither a power nor a `Quantity::phase`, the rows are returned as they were
  // made, without a sweep.
  if (!out.empty() && (is_power(code) || quantity_of(code) == Quantity::phase)) {
    read_derivatives(props, code, slice_amplitude_derivs(props, rugate, {props, layer}), out);
  }
  return out;
}

std::vector<double> rugate_parameter_derivs(const KoraProps& props, std::size_t layer,
                                            SpectralChar code, std::span<const double> jacobian,
                                            std::size_t n_params) {
  const std::vector<double> by_fraction = rugate_fraction_derivs(props, layer, code);
  const std::size_t n_points = props.spec.grid.n_points;
  require(n_points > 0, "attempt to divide by zero");
  const std::size_t n_slices = by_fraction.size() / n_points;
  require_length(jacobian.size(), checked_product(n_params, n_slices));

  std::vector<double> out = props.spec.grid.rows(n_params);
  for (std::size_t entry = 0; entry < jacobian.size(); ++entry) {
    const double factor = jacobian[entry];
    // Profiles made of local bumps have Jacobians that are mostly zeros.
    if (std::abs(factor) < 1e-30) continue;
    // Rows of the Jacobian are parameters and columns are slices. With 4 slices and 100 points,
    // entry 6 belongs to parameter 1 and slice 2: it reads from offset 200 and adds at offset 100.
    // Without slices the Jacobian is empty, so the division by `n_slices` is not reached.
    const double* from = &by_fraction[entry % n_slices * n_points];
    double* to = &out[entry / n_slices * n_points];
    for (std::size_t i = 0; i < n_points; ++i) to[i] += factor * from[i];
  }
  return out;
}

}  // namespace quarzen::optical

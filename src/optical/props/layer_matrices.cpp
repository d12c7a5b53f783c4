/*
 * Turns one layer of a design into its characteristic matrices, a tile of blocks at a time. A
 * `Layer` view is taken from the engine state first; a graded one is then cut into thin slices,
 * each a homogeneous film with its own index, and the slice matrices are multiplied into one.
 * Rugate slices mix two index tables by a fraction, inhomogeneous ones scale the material's index.
 * View and slices point into the state, which must outlive them.
 */
#include "optical/props/layer_matrices.hpp"

#include "kernel/sweep.hpp"

namespace quarzen::optical {
namespace {

constexpr std::size_t inhomogeneous_sublayers = 20;

}  // namespace

Layer homogeneous_layer_of(const KoraProps& props, std::size_t index) {
  require_index(index, props.spec.n_layers());
  return {props.thicknesses[index], props.spec.layer2material[index]};
}

Layer layer_of(const KoraProps& props, std::size_t index) {
  const Spec& spec = props.spec;
  Layer layer = homogeneous_layer_of(props, index);
  if (props.factor_inh) layer.inhomogeneity = spec.inhomogeneities[index];
  // A description without fractions is not enough: such a layer stays a film of its material, with
  // its inhomogeneity if that takes effect.
  if (spec.rugate_data[index] && props.rugate_fractions[index]) {
    layer.rugate = &*spec.rugate_data[index];
    layer.fractions = *props.rugate_fractions[index];
    require_length(layer.fractions.size(), layer.rugate->n_slices);
    const std::size_t wavelengths_read = std::min(spec.grid.n_wavelengths, spec.grid.n_points);
    require_at_least(layer.rugate->high_ri.size(), wavelengths_read);
    require_at_least(layer.rugate->low_ri.size(), wavelengths_read);
  }
  return layer;
}

Slices::Slices(const Spec& spec, const Layer& layer, Tile tile)
    : layer_(layer),
      waves_(spec.waves_of(tile)),
      count_(layer.rugate ? layer.rugate->n_slices : inhomogeneous_sublayers),
      thickness_(layer.thickness / static_cast<double>(count_)) {
  if (!layer.rugate) {
    // Starts at the tile's first block, so that `material_[k]` and `waves_[k]` belong to the same
    // block.
    material_ = spec.indices(layer.material).subspan(tile.first);
    return;
  }
  for (std::size_t k = 0; k < tile.size; ++k) {
    mixtures_[k] = {layer.rugate->method,
                    spec.grid.spread<c64>(layer.rugate->high_ri, tile.first + k),
                    spec.grid.spread<c64>(layer.rugate->low_ri, tile.first + k)};
  }
}

SimdComplex4 Slices::index(std::size_t slice, std::size_t k) const {
  if (layer_.rugate) return mixtures_[k].index(layer_.fractions[slice]);
  // Each sublayer takes the index at its lower edge, so the steps are not centred on 1.
  const double step = layer_.inhomogeneity / inhomogeneous_sublayers;
  // With an inhomogeneity of 0.1 the step is 0.005: slice 0 gets the factor 0.95 and slice 19 gets
  // 1.045, not 1.05.
  return material_[k] * SimdReal4(1 + static_cast<double>(slice) * step - layer_.inhomogeneity / 2);
}

[[gnu::flatten]] void Slices::matrices(std::size_t slice, SimdMatrix4* out) const {
  // Two short loops overlap their roots and quotients better than a single long one.
  TileArray<kernel::Medium<SimdComplex4>> films;
  SimdComplex4 n{}, q{};
  for (std::size_t k = 0; k < waves_.size(); ++k) {
    // A block that shares its phase takes `n` and `q` from the block before it, so blocks must be
    // visited in order; only the polarisation is applied anew.
    if (!waves_[k].shares_phase) {
      n = index(slice, k);
      q = normal_index(n, waves_[k].alpha);
    }
    films[k] = medium(q, effective_index(n, q, waves_[k].p_polarised));
  }
  homogeneous_layer_matrices(waves_, films.data(), thickness_, out);
}

SimdMatrix4 Slices::fraction_derivative(std::size_t slice, std::size_t k,
                                        const SimdMatrix4& matrix) const {
  const Wave& wave = waves_[k];
  const SimdComplex4 n = index(slice, k);
  const SimdMatrix4 by_index =
      index_derivative(matrix, film_of(n, wave), n, wave.k0 * thickness_, wave.p_polarised);
  // Chain rule: the derivative by the index times the slope of the index by the fraction.
  return scaled(by_index, mixtures_[k].slope(layer_.fractions[slice], n));
}

void graded_layer_matrices(const Spec& spec, const Layer& layer, Tile tile, SimdMatrix4* out) {
  const Slices slices(spec, layer, tile);
  TileArray<SimdMatrix4> scratch;
  kernel::stack_product<SimdMatrix4>(
      slices.count(), [&](std::size_t slice, auto row) { slices.matrices(slice, row.data()); },
      {out, tile.size}, {scratch.data(), tile.size});
}

}  // namespace quarzen::optical

// The amplitudes of a coating after each layer that is added to it.
#include <utility>

#include "Lumivex/kernels.hpp"
#include "Lumivex/layers.hpp"

namespace lumivex {
namespace {

using Real = kernel::Lanes<double>;
using Number = kernel::Complex<Real>;
using Matrix = kernel::Mat2<Number>;

/// With derivatives, row i of `scratch` follows the derivative of the growing product by the
/// thickness of the i-th added layer. Every stage reports all rows, so a sweep would save nothing.
[[gnu::flatten]] void grow(Tile<Real> tile, const TopUpdate& update, Matrix* scratch) {
  const std::size_t n_blocks = tile.size(), first = update.first_top_layer;
  const auto layers = layers_of<Number>(update.stack, tile);
  PerBlock<Matrix> total, layer, layer_derivative;
  for (std::size_t k = 0; k < n_blocks; ++k) {
    total[k] = first == 0 ? Matrix::identity() : tile[k].load(update.m);
  }

  for (std::size_t top = 0; first + top < update.stack.n_layers(); ++top) {
    const Planes planes = update.top_props[top];
    layers.fill(first + top, layer.data(),
                update.calc_derivatives ? layer_derivative.data() : nullptr);

    PerBlock<kernel::AmplitudeGradient<Real>> gradient;
    for (std::size_t k = 0; k < n_blocks; ++k) {
      const Matrix below = std::exchange(total[k], layer[k] * total[k]);
      const auto amplitudes = tile[k].store_amplitudes(total[k], update.media, planes);
      if (!update.calc_derivatives) continue;
      gradient[k] = kernel::amplitude_gradient(amplitudes, tile[k].load(update.media));
      scratch[top * n_blocks + k] = layer_derivative[k] * below;
    }
    if (!update.calc_derivatives) continue;

    for (std::size_t i = 0; i <= top; ++i) {
      for (std::size_t k = 0; k < n_blocks; ++k) {
        Matrix& dm = scratch[i * n_blocks + k];
        if (i < top) dm = layer[k] * dm;
        tile[k].store_derivatives(gradient[k], dm, planes, i * update.stack.n_wavelengths());
      }
    }
  }
}

}  // namespace

void update_top_props_(Share share, const TopUpdate& update) {
  if (update.first_top_layer >= update.stack.n_layers()) return;
  const std::size_t n_added = update.stack.n_layers() - update.first_top_layer;
  const auto scratch = tile_scratch<Number>(share, update.calc_derivatives ? n_added : 0);
  for_each_tile<Real>(share, [&](Tile<Real> tile) { grow(tile, update, scratch.get()); });
}

}  // namespace lumivex

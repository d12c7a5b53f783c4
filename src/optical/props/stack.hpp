// Walking the whole stack, tile by tile: what the forward and the derivative passes have in common.
#pragma once

#include <memory>

#include "kernel/sweep.hpp"
#include "optical/props/layer_matrices.hpp"

namespace quarzen::optical {

/// Calls `visit(tile, product)` for every tile; `fill(j, tile, out)` supplies layer j.
template <class Matrix>
void multiply_tiles(const Grid& grid, std::size_t n_layers, auto fill, auto visit) {
  TileArray<Matrix> total, scratch;
  grid.for_each_tile([&](Tile tile) {
    kernel::stack_product<Matrix>(
        n_layers, [&](std::size_t j, std::span<Matrix> row) { fill(j, tile, row.data()); },
        {total.data(), tile.size}, {scratch.data(), tile.size});
    visit(tile, std::span<const Matrix>(total.data(), tile.size));
  });
}

/// Scratch for sweeps over a stack. It grows with the layers but not with the points.
template <class Matrix>
class SweepSpace {
 public:
  explicit SweepSpace(std::size_t n_layers)
      : n_layers_(n_layers),
        scratch_(std::make_unique_for_overwrite<Matrix[]>(
            checked_product(kernel::Sweep<Matrix>::scratch_rows(n_layers), Tile::capacity))) {}

  /// The pass up through `tile`, good until the next one; `fill(j, tile, out)` supplies layer j.
  kernel::Sweep<Matrix> ascend(Tile tile, auto fill) const {
    return {n_layers_, [&](std::size_t j, std::span<Matrix> row) { fill(j, tile, row.data()); },
            tile.size, scratch_.get()};
  }

 private:
  std::size_t n_layers_;
  std::unique_ptr<Matrix[]> scratch_;
};

inline auto gradients_of(const KoraProps& props, Tile tile) {
  TileArray<kernel::AmplitudeGradient<SimdReal4>> gradients;
  for (std::size_t k = 0; k < tile.size; ++k) gradients[k] = props.gradient(tile.first + k);
  return gradients;
}

/// The layers of a design, in the arithmetic of `Number`. Calling it fills in a layer's matrices.
template <class Number>
struct Stack {
  using Matrix = kernel::Mat2<Number>;

  const Spec& spec;
  std::span<const Layer> layers;

  std::size_t size() const { return layers.size(); }

  /// The material of layer j at every block.
  auto films(std::size_t j) const { return spec.films<Number>(layers[j].material); }

  void operator()(std::size_t j, Tile tile, Matrix* out) const {
    compute_layer_matrices(spec, layers[j], tile, out);
  }

  /// The pass down for one parameter per layer, from the amplitudes that `props` holds.
  ///
  /// `derivative(layer, b, film, around, k)` differentiates `around.grown[k]`, the product up to
  /// and with the layer at block b. For that, a graded layer counts as a film of its material.
  void differentiate(const KoraProps& props, Tile tile, const kernel::Sweep<Matrix>& sweep,
                     auto derivative, AmplitudeDerivs& out) const {
    const auto gradients = gradients_of(props, tile);
    if constexpr (kernel::Real<Number>) {
      std::ranges::copy_n(gradients.begin(), tile.size, &out.gradients[tile.first]);
    }
    TileArray<Matrix> matrices, grown;
    sweep.descend([&](std::size_t j, auto around) {
      const Layer& layer = layers[j];
      if (layer.graded()) {
        compute_layer_matrices(spec, layer.homogeneous(), tile, matrices.data());
        for (std::size_t k = 0; k < tile.size; ++k) grown[k] = matrices[k] * around.below[k];
        around.matrix = matrices;
        around.grown = grown;
      }
      const auto media = films(j);
      const std::size_t row = j * spec.grid.n_blocks();
      // A tile's share of a row is too short for the processor to foresee the next one.
      const std::size_t next_row = j > 0 ? row - spec.grid.n_blocks() : row;
      return [&, media, row, next_row, around](std::size_t k) {
        const std::size_t b = tile.first + k;
        const Matrix dm = around.above[k] * derivative(layer, b, media[b], around, k);
        if constexpr (kernel::Real<Number>) {
          out.prefetch_dm(next_row + b);
          out.dm[row + b] = dm;
        } else {
          out.prefetch(next_row + b);
          out.set(row + b, gradients[k], dm);
        }
      };
    });
  }
};

/// Calls `visit(stack)` with a `Stack` in real arithmetic where that is enough, which takes a
/// quarter of the work, and in complex arithmetic otherwise. `layer_at` is `layer_of` or the like.
void with_stack(const KoraProps& props, auto layer_at, auto visit) {
  std::vector<Layer> layers;
  layers.reserve(props.spec.n_layers());
  for (std::size_t j = 0; j < props.spec.n_layers(); ++j) layers.push_back(layer_at(props, j));
  if (props.spec.material_precomp.lossless && std::ranges::none_of(layers, &Layer::graded)) {
    visit(Stack<SimdReal4>{props.spec, layers});
  } else {
    visit(Stack<SimdComplex4>{props.spec, layers});
  }
}

}  // namespace quarzen::optical

// The matrices of a stack's layers over one tile, their product, and its thickness derivatives.
#pragma once

#include <memory>
#include <span>

#include "Lumivex/tile.hpp"
#include "kernel/film.hpp"
#include "kernel/sweep.hpp"

namespace lumivex {

/// `Number` is complex, or real to read only the real parts of the indices.
template <class Number, class Table>
class Layers {
 public:
  using Real = kernel::RealOf<Number>;
  using Matrix = kernel::Mat2<Number>;

  Layers(const Stack<Table>& stack, Tile<Real> tile) : stack_(stack), tile_(tile) {
    for (std::size_t k = 0; k < tile.size(); ++k) {
      k0_[k] = kernel::wave_number(tile[k].load(stack.wavelengths.data));
    }
  }

  /// Writes the matrices of layer `j`, one per block, and their `derivatives` by its thickness
  /// unless that is null.
  [[gnu::flatten]] void fill(std::size_t j, Matrix* matrices, Matrix* derivatives = nullptr) const {
    const std::size_t n_blocks = tile_.size();
    const Real alpha(stack_.alpha), thickness(stack_.thicknesses[j]);
    PerBlock<kernel::Medium<Number>> films;
    for (std::size_t k = 0; k < n_blocks; ++k) {
      const Number q = kernel::normal_index(load(k, stack_.ri[j]), alpha);
      films[k] = kernel::medium(q, load(k, stack_.eff_n[j]));
    }
    for (std::size_t k = 0; k < n_blocks; ++k) {
      const auto phase = kernel::phase_thickness(films[k].q, k0_[k], thickness);
      matrices[k] = kernel::layer_matrix(phase, films[k]);
    }
    if (!derivatives) return;
    for (std::size_t k = 0; k < n_blocks; ++k) {
      derivatives[k] = kernel::phase_derivative(matrices[k], films[k], films[k].q * k0_[k]);
    }
  }

  /// The product of the lowest `n_layers` layers.
  [[gnu::flatten]] PerBlock<Matrix> product(std::size_t n_layers) const {
    PerBlock<Matrix> total, scratch;
    kernel::stack_product<Matrix>(
        n_layers, [this](std::size_t j, std::span<Matrix> row) { fill(j, row.data()); },
        {total.data(), tile_.size()}, {scratch.data(), tile_.size()});
    return total;
  }

 private:
  Number load(std::size_t k, const Value* row) const {
    return kernel::as<Number>(tile_[k].load(row));
  }

  const Stack<Table>& stack_;
  Tile<Real> tile_;
  PerBlock<Real> k0_;
};

template <class Number, class Table>
Layers<Number, Table> layers_of(const Stack<Table>& stack, Tile<kernel::RealOf<Number>> tile) {
  return {stack, tile};
}

/// Room, not initialised, for `n_rows` rows of matrices over any one tile of a share.
template <class Number>
auto tile_scratch(Share share, std::size_t n_rows) {
  using Matrix = kernel::Mat2<Number>;
  const std::size_t n_blocks = Tile<kernel::RealOf<Number>>::first_of(share).size();
  return std::unique_ptr<Matrix[]>(new Matrix[n_rows * n_blocks]);
}

/// Differentiates the stack's matrix by every thickness, in time linear in the layers. Tile by
/// tile, calls `on_total(k, block, M)` for each block and then, from the top layer down,
/// `on_layer(k, block, j, L_j, dM/dd_j)`; `k` is the block's place in its tile.
template <class Number, class Table, class OnTotal, class OnLayer>
void sweep_thicknesses(const Stack<Table>& stack, Share share, OnTotal on_total, OnLayer on_layer) {
  using Real = kernel::RealOf<Number>;
  using Matrix = kernel::Mat2<Number>;
  using Sweep = kernel::Sweep<Matrix>;
  const std::size_t n_layers = stack.n_layers();
  const auto scratch = tile_scratch<Number>(share, n_layers + Sweep::scratch_rows(n_layers));

  for_each_tile<Real>(share, [&](Tile<Real> tile) {
    const std::size_t n_blocks = tile.size();
    const auto layers = layers_of<Number>(stack, tile);
    const auto derivatives = [&](std::size_t j) { return &scratch[j * n_blocks]; };
    const auto fill = [&](std::size_t j, std::span<Matrix> row) {
      layers.fill(j, row.data(), derivatives(j));
    };
    const Sweep sweep(n_layers, fill, n_blocks, &scratch[n_layers * n_blocks]);
    for (std::size_t k = 0; k < n_blocks; ++k) on_total(k, tile[k], sweep.total()[k]);
    sweep.descend([&](std::size_t j, const typename Sweep::Layer& layer) {
      return [&, j, layer](std::size_t k) {
        on_layer(k, tile[k], j, layer.matrix[k], layer.total_change(k, derivatives(j)[k]));
      };
    });
  });
}

}  // namespace lumivex

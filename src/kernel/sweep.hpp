// Products over a stack of layers, for a row of independent points side by side.
//
// Layer 0 lies on the substrate and is the rightmost factor. `Matrix` is anything with a product
// and an `identity()`. The caller supplies the layers as `fill(j, row)`, which writes the matrices
// of layer j into a row. Working row by row keeps every loop short and its turns independent,
// which lets the processor overlap them. The loops are flattened because the compiler takes vector
// formulas for too large to inline, and a call passes every lane through memory.
#pragma once

#include <span>

#include "kernel/lanes.hpp"

namespace kernel::inline KERNEL_ISA {

/// Writes the product of all layers to `total`. `scratch` is a second row of the same length.
template <class Matrix, class Fill>
[[gnu::flatten]] void stack_product(std::size_t n_layers, Fill fill, std::span<Matrix> total,
                                    std::span<Matrix> scratch) {
  std::ranges::fill(total, Matrix::identity());
  for (std::size_t j = 0; j < n_layers; ++j) {
    fill(j, scratch);
    for (std::size_t k = 0; k < total.size(); ++k) total[k] = scratch[k] * total[k];
  }
}

/// The products below and above every layer, in one pass up and one pass down. The derivative of
/// the total by any parameter of layer j is then above · dM · below, so that a whole Jacobian
/// costs time in proportion to the number of layers.
template <class Matrix>
class Sweep {
 public:
  /// The rows of scratch that a stack needs.
  static constexpr std::size_t scratch_rows(std::size_t n_layers) { return 2 * n_layers + 2; }

  /// The pass up. `scratch` holds `scratch_rows(n_layers) * row_length` matrices, and must last.
  template <class Fill>
  [[gnu::flatten]] Sweep(std::size_t n_layers, Fill fill, std::size_t row_length, Matrix* scratch)
      : n_layers_(n_layers), row_length_(row_length), scratch_(scratch) {
    std::ranges::fill(row(0), Matrix::identity());
    for (std::size_t j = 0; j < n_layers; ++j) {
      const std::span<Matrix> below = row(2 * j), layer = row(2 * j + 1), next = row(2 * j + 2);
      fill(j, layer);
      for (std::size_t k = 0; k < row_length; ++k) next[k] = layer[k] * below[k];
    }
  }

  std::span<const Matrix> total() const { return row(2 * n_layers_); }

  /// The rows of one layer's matrices and of the products on either side of it.
  struct Layer {
    std::span<const Matrix> above, matrix, below;
    std::span<const Matrix> grown;  ///< `matrix` times `below`.

    /// The change of the total at place `k` of the row when this layer's matrix changes by `dm`.
    Matrix total_change(std::size_t k, const Matrix& dm) const {
      return above[k] * (dm * below[k]);
    }
  };

  /// The pass down, from the top layer to layer 0: `visit(j, layer)` returns the work `at(k)` for
  /// each place k of the row, which is done while the products above are at hand.
  template <class Visit>
  [[gnu::flatten]] void descend(Visit visit) const {
    const std::span<Matrix> above = row(2 * n_layers_ + 1);
    std::ranges::fill(above, Matrix::identity());
    for (std::size_t j = n_layers_; j-- > 0;) {
      const Layer layer{above, row(2 * j + 1), row(2 * j), row(2 * j + 2)};
      const auto at = visit(j, layer);
      for (std::size_t k = 0; k < row_length_; ++k) {
        at(k);
        above[k] = above[k] * layer.matrix[k];
      }
    }
  }

 private:
  std::span<Matrix> row(std::size_t index) const {
    return {scratch_ + index * row_length_, row_length_};
  }

  std::size_t n_layers_, row_length_;
  Matrix* scratch_;
};

}  // namespace kernel::inline KERNEL_ISA

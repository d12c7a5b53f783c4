// Products of the matrices of absorbing layers, and their derivatives by thickness.
#include "Lumivex/kernels.hpp"
#include "Lumivex/layers.hpp"

namespace lumivex {
namespace {

using Real = kernel::Lanes<double>;
using Number = kernel::Complex<Real>;
using Matrix = kernel::Mat2<Number>;

}  // namespace

void calc_M_(Share share, const PointerStack& stack, const ThreeDArray<Value>& m) {
  for_each_tile<Real>(share, [&](Tile<Real> tile) {
    const PerBlock<Matrix> total = layers_of<Number>(stack, tile).product(stack.n_layers());
    // A share's last tile may have fewer than the 16 blocks for which `total` has room, so only
    // the first `tile.size()` entries are stored.
    for (std::size_t k = 0; k < tile.size(); ++k) tile[k].store(total[k], m);
  });
}

void forward_(Share share, const FlatStack& stack, const ThreeDArray<Value>& m,
              const ThreeDArray<Value>& m_below_top) {
  for_each_tile<Real>(share, [&](Tile<Real> tile) {
    // With no layers there is no top one to split off. The product is then the identity, and
    // `m_below_top` stays as it was.
    if (stack.n_layers() == 0) {
      for (std::size_t k = 0; k < tile.size(); ++k) tile[k].store(Matrix::identity(), m);
      return;
    }
    const auto layers = layers_of<Number>(stack, tile);
    // With three layers, `below` covers layers 0 and 1, and `top` is layer 2. The top matrix
    // multiplies from the left, so one more product gives `m` and the lower layers are not
    // multiplied twice.
    const PerBlock<Matrix> below = layers.product(stack.n_layers() - 1);
    PerBlock<Matrix> top;
    layers.fill(stack.n_layers() - 1, top.data());
    for (std::size_t k = 0; k < tile.size(); ++k) {
      tile[k].store(below[k], m_below_top);
      tile[k].store(top[k] * below[k], m);
    }
  });
}

[[gnu::flatten]] void forward_backward_(Share share, const FlatStack& stack,
                                        const ThreeDArray<Value>& m, const FourDArray<Value>& mj,
                                        const FourDArray<Value>& dm) {
  // The sweep reports a block's total to the first callback and, to the second, a layer's own
  // matrix with the derivative of the total by that layer's thickness.
  sweep_thicknesses<Number>(
      stack, share,
      [&](std::size_t, Block<Real> block, const Matrix& total) { block.store(total, m); },
      [&](std::size_t, Block<Real> block, std::size_t j, const Matrix& layer,
          const Matrix& derivative) {
        block.store(layer, mj[j]);
        block.store(derivative, dm[j]);
      });
}

void multiply_from_left(const ThreeDArray<const Value>& factor, const ThreeDArray<Value>& out) {
  for (std::size_t w = 0; w < static_cast<std::size_t>(out.dim2); ++w) {
    // The product of `Mat2` adds its terms in another order, and on vectors it may fuse them.
    const Block<double> block{w, 1};
    // `out` is both the right-hand factor and the target, so its elements are copied before the
    // store overwrites them.
    const auto a = block.load(factor), b = block.load(out);
    block.store({a.m00 * b.m00 + a.m01 * b.m10, a.m00 * b.m01 + a.m01 * b.m11,
                 a.m10 * b.m00 + a.m11 * b.m10, a.m10 * b.m01 + a.m11 * b.m11},
                out);
  }
}

}  // namespace lumivex

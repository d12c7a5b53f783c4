// The amplitudes of a stack of lossless layers, whose matrices need only four real numbers.
// Compiled once for each instruction set.
#include "Lumivex/kernels.hpp"
#include "Lumivex/layers.hpp"

namespace lumivex {
namespace {

template <kernel::Real T>
void update_amplitudes(Share share, const RealIndexUpdate& update) {
  for_each_tile<T>(share, [&](Tile<T> tile) {
    const auto total = layers_of<T>(update.stack, tile).product(update.stack.n_layers());
    for (std::size_t k = 0; k < tile.size(); ++k) {
      tile[k].store_amplitudes(total[k], update.media, update.props);
    }
  });
}

template <kernel::Real T>
[[gnu::flatten]] void update_with_derivatives(Share share, const RealIndexUpdate& update) {
  using Matrix = kernel::Mat2<T>;
  // Carries each block's gradient from the first callback to the second. It depends on the total,
  // so the total of block `k` must be reported before any layer's derivative for that `k`.
  PerBlock<kernel::AmplitudeGradient<T>> gradient;
  sweep_thicknesses<T>(
      update.stack, share,
      [&](std::size_t k, Block<T> block, const Matrix& total) {
        const auto amplitudes = block.store_amplitudes(total, update.media, update.props);
        gradient[k] = kernel::amplitude_gradient(amplitudes, block.load(update.media));
      },
      [&](std::size_t k, Block<T> block, std::size_t j, const Matrix&, const Matrix& dm) {
        // The derivative rows of the layers follow one another: with 100 wavelengths, layer 2
        // begins at offset 200. The step is the length of the whole array, not of the share,
        // because blocks count from wavelength 0.
        block.store_derivatives(gradient[k], dm, update.props, j * update.stack.n_wavelengths());
      });
}

template <kernel::Real T>
void update_real_index(Share share, const RealIndexUpdate& update) {
  if (update.calc_derivatives) {
    update_with_derivatives<T>(share, update);
  } else {
    update_amplitudes<T>(share, update);
  }
}

}  // namespace

void KERNEL_ISA::update_koraprops_real_n_avx(Share share, const RealIndexUpdate& update) {
  update_real_index<kernel::Lanes<double>>(share, update);
}

#ifndef __AVX2__
// Stands outside the namespace `KERNEL_ISA`, so a second build of this file with AVX2 would define
// it again if the guard did not leave it out.
void update_koraprops_real_n_scalar(Share share, const RealIndexUpdate& update) {
  update_real_index<double>(share, update);
}
#endif

}  // namespace lumivex

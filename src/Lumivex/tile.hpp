// How a kernel walks its share: in tiles, which are short runs of blocks, which each fill a vector.
//
// A lane is computed by the same instructions wherever it lies in a tile, and independently of its
// neighbours. That is why the way in which a call is split changes no bit of the results.
#pragma once

#include <algorithm>
#include <array>

#include "Lumivex/kernels.hpp"
#include "kernel/amplitudes.hpp"

namespace lumivex {

/// `count` wavelengths from `first` on: as many as `T` has lanes, or fewer at the end of a share.
/// Every `row` is a whole array of the caller's, which begins at wavelength 0.
template <kernel::Real T>
struct Block {
  using Complex = kernel::Complex<T>;
  using Matrix = kernel::Mat2<Complex>;

  std::size_t first;
  std::size_t count;

  auto load(const auto* row) const { return kernel::load<T>(row + first, count); }

  template <class Element>
  Matrix load(const ThreeDArray<Element>& m) const {
    return {load(m[0][0]), load(m[0][1]), load(m[1][0]), load(m[1][1])};
  }

  kernel::Surroundings<T> load(const OuterMedia& media) const {
    return {kernel::constant<T>(*media.eff_na), load(media.eff_ns)};
  }

  void store(Complex value, Value* row) const { kernel::store(value, row + first, count); }

  void store(const Matrix& value, const ThreeDArray<Value>& m) const {
    store(value.m00, m[0][0]);
    store(value.m01, m[0][1]);
    store(value.m10, m[1][0]);
    store(value.m11, m[1][1]);
  }

  /// Writes the amplitudes of a stack whose matrix is `total`, and returns them.
  template <class Number>
  kernel::Amplitudes<T> store_amplitudes(const kernel::Mat2<Number>& total, const OuterMedia& media,
                                         Planes planes) const {
    const kernel::Amplitudes<T> amplitudes = kernel::amplitudes(total, load(media));
    store(amplitudes.t, planes[LUMIVEX_T]);
    store(amplitudes.bt, planes[LUMIVEX_BT]);
    store(amplitudes.tau, planes[LUMIVEX_TAU]);
    store(amplitudes.btau, planes[LUMIVEX_BTAU]);
    return amplitudes;
  }

  /// Writes the amplitudes' answer to the change `dm` into the derivative rows at `row_offset`.
  template <class Number>
  void store_derivatives(const kernel::AmplitudeGradient<T>& gradient,
                         const kernel::Mat2<Number>& dm, Planes planes,
                         std::size_t row_offset) const {
    store(gradient.dt(dm), planes[LUMIVEX_DT] + row_offset);
    store(gradient.dtau(dm), planes[LUMIVEX_DTAU] + row_offset);
    store(gradient.dbtau(dm), planes[LUMIVEX_DBTAU] + row_offset);
  }
};

/// Enough independent blocks to keep the processor busy, and few enough to stay in its cache.
inline constexpr std::size_t tile_blocks = 16;

/// One value for each block of a tile.
template <class Element>
using PerBlock = std::array<Element, tile_blocks>;

/// The blocks that cover some wavelengths: at most `tile_blocks` of them.
template <kernel::Real T>
struct Tile {
  static constexpr std::size_t width = kernel::width<T>;

  Share wavelengths;

  /// The first tile of a share. No later one is longer.
  static Tile first_of(Share share) {
    return {{share.start, std::min(share.end, share.start + tile_blocks * width)}};
  }

  std::size_t size() const { return (wavelengths.size() + width - 1) / width; }

  Block<T> operator[](std::size_t k) const {
    const std::size_t first = wavelengths.start + k * width;
    return {first, std::min(width, wavelengths.end - first)};
  }
};

/// Calls `visit(tile)` for the tiles that make up a share.
template <kernel::Real T, class Visit>
void for_each_tile(Share share, Visit visit) {
  while (share.size() > 0) {
    const auto tile = Tile<T>::first_of(share);
    visit(tile);
    share.start = tile.wavelengths.end;
  }
}

}  // namespace lumivex

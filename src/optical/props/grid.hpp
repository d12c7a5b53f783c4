// The spectral points of a design, and the blocks in which the engine holds and computes them.
//
// Callers see points in the order (polarisation, angle, wavelength), wavelengths fastest. Inside,
// every per-point quantity is a list of blocks, one vector register each, so that no inner loop
// has a tail or shuffles real and imaginary parts. `pack` and `unpack` are the only ways across.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <span>
#include <vector>

#include "kernel/matrix.hpp"
#include "support/fault.hpp"

namespace quarzen::optical {

using c64 = std::complex<double>;

/// One value at each point of a block: four points with AVX2.
using SimdReal4 = kernel::Lanes<double>;
using SimdComplex4 = kernel::Complex<SimdReal4>;
using SimdMatrix4 = kernel::Mat2<SimdComplex4>;

enum class Polarization : std::uint8_t { S, P, A };

/// `InvalidValue` for a code above 2.
Polarization polarization_from_u8(std::uint8_t code);

/// Consecutive points of one polarisation. Spare lanes repeat the last point.
struct Block {
  std::size_t first, count;
  std::array<std::size_t, kernel::width<SimdReal4>> wavelength;  ///< Its index, for each lane.
};

/// The blocks that are taken through the whole stack together: few enough to stay in the cache.
struct Tile {
  static constexpr std::size_t capacity = 16;
  std::size_t first, size;
};

/// Room for one value per block of a tile.
template <class T>
using TileArray = std::array<T, Tile::capacity>;

struct Grid {
  Grid(std::size_t wavelength_count, std::size_t angle_count, Polarization polarization);

  std::size_t n_wavelengths, n_angles;
  Polarization pol;
  std::size_t n_points;
  std::size_t s_count;  ///< The points below this index are S-polarised.

  /// With both polarisations, each S block is followed by its twin: the same points in P.
  std::vector<Block> blocks;

  std::size_t n_blocks() const { return blocks.size(); }

  template <class Visit>
  void for_each_tile(Visit visit) const {
    kernel::for_each_run(0, n_blocks(), Tile::capacity, [&](std::size_t first, std::size_t size) {
      visit(Tile{first, size});
    });
  }

  /// Block `b` of a list with one value per point.
  SimdReal4 pack(std::span<const double> per_point, std::size_t b) const {
    return kernel::load<SimdReal4>(&per_point[blocks[b].first], blocks[b].count);
  }

  /// Block `b` of a list with one value per wavelength.
  template <class Value>
  auto spread(std::span<const Value> per_wavelength, std::size_t b) const {
    std::array<Value, kernel::width<SimdReal4>> values;
    std::ranges::transform(blocks[b].wavelength, values.begin(),
                           [&](std::size_t w) { return per_wavelength[w]; });
    return kernel::load<SimdReal4>(values.data());
  }

  /// Writes the points of block `b` to their places in a list with one value per point.
  void unpack(const auto& value, std::size_t b, auto* per_point) const {
    kernel::store(value, per_point + blocks[b].first, blocks[b].count);
  }

  /// Writes `value_of(b)` for every block.
  void unpack_all(auto value_of, auto* per_point) const {
    for (std::size_t b = 0; b < n_blocks(); ++b) unpack(value_of(b), b, per_point);
  }

  /// Adds `value_of(b)` to what is there, for every block.
  void add_to(std::span<double> per_point, auto value_of) const {
    unpack_all([&](std::size_t b) { return pack(per_point, b) + value_of(b); }, per_point.data());
  }

  /// Zeros for `count` rows of one value per point.
  std::vector<double> rows(std::size_t count) const {
    return std::vector<double>(checked_product(count, n_points));
  }

  /// A new list, one real or complex value per point, from `value_of(b)`.
  template <class ValueOf>
  auto collect(ValueOf value_of) const {
    constexpr bool real = kernel::Real<decltype(value_of(0))>;
    std::vector<std::conditional_t<real, double, c64>> values(n_points);
    unpack_all(value_of, values.data());
    return values;
  }
};

}  // namespace quarzen::optical

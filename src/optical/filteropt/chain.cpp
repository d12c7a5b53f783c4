// Multiplies the chain in tiles of wavelengths. Taken block by block, a tile reads four planes at a
// time from front to back, which the prefetcher can follow.
#include "optical/filteropt/chain.hpp"

#include <algorithm>

#include "kernel/amplitudes.hpp"
#include "support/fault.hpp"

namespace quarzen::optical {
namespace {

using Values = std::span<const std::complex<double>>;
using Lanes = kernel::Lanes<double>;
using Matrix = kernel::Mat2<kernel::Complex<Lanes>>;

constexpr std::size_t width = kernel::width<Lanes>;
// A multiple of `width`, so that `totals` in `transmit_tile` has room for a full tile without a
// remainder.
constexpr std::size_t tile_size = 64;

kernel::Complex<Lanes> load(Values values, std::size_t first, std::size_t count) {
  return kernel::load<Lanes>(&values[first], count);
}

Matrix load(const BlockView& block, std::size_t first, std::size_t count) {
  const auto plane = [&](std::size_t k) { return load(block[k], first, count); };
  return {plane(0), plane(1), plane(2), plane(3)};
}

// Needs at least one block, since it starts from `blocks.front()`, and a `size` of at most
// `tile_size`, since `totals` has no room for more.
[[gnu::flatten]] void transmit_tile(std::span<const BlockView> blocks, Values eff_na, Values eff_ns,
                                    std::span<double> out, std::size_t begin, std::size_t size) {
  std::array<Matrix, tile_size / width> totals;
  // Hands each total to `visit` with its first wavelength and its count. With four lanes, a `size`
  // of 61 gives 15 full runs and then `totals[15]` with the one wavelength left, at `begin + 60`.
  const auto for_each_total = [&](auto visit) {
    const std::size_t full = size / width;
    for (std::size_t i = 0; i < full; ++i) visit(totals[i], begin + i * width, width);
    if (size % width != 0) visit(totals[full], begin + full * width, size % width);
  };

  // The first block sets the totals outright, so they need no identity to start from.
  for_each_total([&](Matrix& total, auto... run) { total = load(blocks.front(), run...); });
  for (const BlockView block : blocks.subspan(1)) {
    // The new block goes on the left, because the first one lies on the substrate and is the
    // rightmost factor.
    for_each_total([&](Matrix& total, auto... run) { total = load(block, run...) * total; });
  }
  for_each_total([&](const Matrix& total, std::size_t first, std::size_t count) {
    const kernel::Surroundings<Lanes> media{load(eff_na, first, count), load(eff_ns, first, count)};
    const auto t = kernel::amplitudes(total, media).t;
    kernel::store(kernel::transmittance(t, media), &out[first], count);
  });
}

}  // namespace

void chain_transmittance(std::span<const BlockView> blocks, Values eff_na, Values eff_ns,
                         std::span<double> out, std::size_t begin, std::size_t end) {
  const std::size_t nw = eff_na.size();
  for (const BlockView& block : blocks) {
    for (const Values plane : block) require_at_least(plane.size(), nw);
  }
  // Without blocks `eff_ns` is never read, so its length does not matter then.
  if (!blocks.empty()) require_at_least(eff_ns.size(), nw);
  require_at_least(out.size(), nw);

  // The default `end` is `SIZE_MAX`, which the minimum brings down to the number of wavelengths.
  kernel::for_each_run(begin, std::min(end, nw), tile_size, [&](auto first, auto count) {
    if (blocks.empty()) {
      std::ranges::fill(out.subspan(first, count), 0.0);
    } else {
      transmit_tile(blocks, eff_na, eff_ns, out, first, count);
    }
  });
}

}  // namespace quarzen::optical

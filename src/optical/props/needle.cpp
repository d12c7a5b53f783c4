#include "optical/props/needle.hpp"

#include <numeric>

#include "kernel/needle.hpp"
#include "optical/props/layer_matrices.hpp"
#include "optical/props/partial_products.hpp"
#include "optical/props/spectral_derivs.hpp"

namespace quarzen::optical {
namespace {

/// Two blocks side by side, in single precision.
using SimdReal8f = kernel::Lanes<float>;
using SimdComplex8f = kernel::Complex<SimdReal8f>;
using SimdMatrix8f = kernel::Mat2<SimdComplex8f>;

/// One beam's part in a characteristic, at one block: Re(weight · form(dM)) for a change dM of the
/// host layer's matrix. The form takes in the other layers and is of ordinary size however large
/// their products are; what may be tiny is left to the weight, which stays in double precision.
struct Reading {
  SimdMatrix4 form;
  SimdComplex4 weight;
};

Reading reading_of(const KoraProps& props, const Neighbours& neighbours, Quantity quantity,
                   Beam beam, std::size_t b) {
  const auto gradient = props.gradient(b);
  const SimdMatrix4& of_beam = choose(beam, gradient.of_log_t, gradient.of_tau, gradient.of_btau);
  const SimdMatrix4 form = weights_between(neighbours.left(b), of_beam, neighbours.right(b));
  SimdComplex4 weight = amplitude_weight(props, quantity, beam, b);
  if (beam == Beam::transmitted) weight = weight * gradient.t;

  // The form is as small as the host's matrix is large. In a thick absorbing host that takes it
  // below the normal range of single precision, where it loses its digits. Scaled to about 2^-64
  // it keeps them, and its products with any host matrix that single precision holds stay finite.
  const SimdReal4 size = magnitude(form);
  const auto normal = (size >= SimdReal4(std::numeric_limits<double>::min())) &
                      (size <= SimdReal4(std::numeric_limits<double>::max()));
  const SimdReal4 scale =
      select(normal, kernel::unit_scale(size) * SimdReal4(0x1p-64), SimdReal4(1));
  return {scaled(form, scale), weight * (SimdReal4(1) / scale)};
}

/// All that is the same at every depth, for two blocks.
struct BlockPair {
  std::array<std::size_t, 2> blocks;  ///< The same one twice at the end of an odd grid.
  kernel::Needle<SimdReal8f> needle;
  SimdMatrix8f form;
  std::array<SimdComplex4, 2> weights;
};

/// The depths of a needle, and of its host's two faces.
struct Depths {
  std::span<const double> z;
  double lower, upper;
};

/// Writes the points of `pairs` in the row of each depth.
[[gnu::flatten]] void thin_film_needle_f32(const Grid& grid, std::span<const BlockPair> pairs,
                                           const Depths& depths, double* row) {
  TileArray<kernel::SinCos<SimdComplex8f>> above, below;
  for (const double z : depths.z) {
    for (std::size_t k = 0; k < pairs.size(); ++k) {
      above[k] = host_sin_cos(pairs[k].needle.phase_over(depths.upper - z));
      below[k] = host_sin_cos(pairs[k].needle.phase_over(z - depths.lower));
    }
    for (std::size_t k = 0; const auto& [blocks, needle, form, weights] : pairs) {
      const auto changes = widen(weighted_sum(form, needle.matrix_change(above[k], below[k])));
      for (const int half : {0, 1})
        grid.unpack((weights[half] * changes[half]).re, blocks[half], row);
      ++k;
    }
    row += grid.n_points;
  }
}

std::vector<double> beam_sensitivity(const KoraProps& props, std::size_t layer,
                                     std::span<const double> z,
                                     std::span<const kernel::Medium<SimdComplex4>> candidate,
                                     SpectralChar code) {
  const Spec& spec = props.spec;
  const Layer host = homogeneous_layer_of(props, layer);
  const auto films = spec.films<SimdComplex4>(host.material);
  const Neighbours neighbours(props, layer);
  require_points(spec.grid);

  const auto pair_of = [&](std::size_t low, std::size_t high) {
    const auto needle = [&](auto b) {
      return kernel::needle(films[b], candidate[b], spec.waves[b].k0);
    };
    const auto reading = [&](auto b) {
      return reading_of(props, neighbours, quantity_of(code), beam_of(code), b);
    };
    const Reading first = reading(low), second = reading(high);
    return BlockPair{{low, high},
                     narrow(needle(low), needle(high)),
                     narrow(first.form, second.form),
                     {first.weight, second.weight}};
  };
  const double start = std::accumulate(&props.thicknesses[0], &props.thicknesses[layer], 0.0);
  std::vector<double> out = spec.grid.rows(z.size());
  spec.grid.for_each_tile([&](Tile tile) {
    TileArray<BlockPair> pairs;
    std::size_t n_pairs = 0;
    kernel::for_each_run(tile.first, tile.first + tile.size, 2, [&](auto first, auto count) {
      pairs[n_pairs++] = pair_of(first, first + count - 1);
    });
    thin_film_needle_f32(spec.grid, {pairs.data(), n_pairs}, {z, start, start + host.thickness},
                         out.data());
  });
  return out;
}

}  // namespace

std::vector<double> get_v_spechar(const KoraProps& props, std::size_t layer,
                                  std::span<const double> z, std::span<const c64> material_ri,
                                  SpectralChar code) {
  const auto candidate = candidate_eff_index(props.spec, material_ri);
  if (z.empty()) return {};
  const Quantity quantity = quantity_of(code);
  if (!is_power(code) && quantity != Quantity::phase && quantity != Quantity::phase_difference) {
    fail_unsupported("get_v_spechar", code);
  }
  const auto of = [&](SpectralChar part) {
    return beam_sensitivity(props, layer, z, candidate, part);
  };
  if (code != SpectralChar::Absorp) return of(code);
  std::vector<double> absorbed = of(SpectralChar::Trans);
  std::ranges::transform(absorbed, of(SpectralChar::Refl), absorbed.begin(),
                         [](double t, double r) { return -t - r; });
  return absorbed;
}

}  // namespace quarzen::optical

// Tristimulus integration of samples (CIE 15, 7.1).
#include "color/tristimulus.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "color/buffer_limit.hpp"
#include "support/fault.hpp"
#include "support/parallel.hpp"

namespace quarzen::color {
namespace {

/// X, Y, Z and an idle fourth element, which makes up whole vector registers.
using PaddedXyz = std::array<double, 4>;

// One sum is a chain of dependent additions; only several side by side keep the processor busy.
constexpr std::size_t rows_abreast = 4;
constexpr std::size_t rows_per_task = 32 * rows_abreast;

void require_covers(const Viewing& viewing, std::size_t length) {
  for (const auto array : {viewing.illuminant, viewing.cmf_x, viewing.cmf_y, viewing.cmf_z}) {
    require_at_least(array.size(), length);
  }
}

/// The factor k that gives a perfect reflector Y = 100.
double normalisation(const Viewing& viewing, std::size_t length) {
  double luminance = 0;
  for (std::size_t i = 0; i < length; ++i) luminance += viewing.illuminant[i] * viewing.cmf_y[i];
  return luminance > 0 ? 100 / (viewing.wavelength_step * luminance) : 0;
}

/// E x̄, E ȳ and E z̄ per wavelength.
std::vector<PaddedXyz> weights_of(const Viewing& viewing) {
  std::vector<PaddedXyz> weights(viewing.illuminant.size());
  for (std::size_t i = 0; i < weights.size(); ++i) {
    const double E = viewing.illuminant[i];
    weights[i] = {E * viewing.cmf_x[i], E * viewing.cmf_y[i], E * viewing.cmf_z[i], 0};
  }
  return weights;
}

/// The weighted sums of the rows from `first` on; the last row stands in for those beyond it.
std::array<PaddedXyz, rows_abreast> weighted_sums(const Strided<double, 2>& samples,
                                                  std::size_t first,
                                                  std::span<const PaddedXyz> weights) {
  std::array<Strided<double>, rows_abreast> rows;
  for (std::size_t r = 0; r < rows_abreast; ++r) {
    rows[r] = samples[std::min(first + r, samples.size() - 1)];
  }
  std::array<PaddedXyz, rows_abreast> sums{};
  for (std::size_t i = 0; i < weights.size(); ++i) {
    for (std::size_t r = 0; r < rows_abreast; ++r) {
      for (std::size_t c = 0; c < sums[r].size(); ++c) sums[r][c] += rows[r][i] * weights[i][c];
    }
  }
  return sums;
}

}  // namespace

XyzTriple sample_to_xyz(std::span<const double> sample, const Viewing& viewing) {
  require_covers(viewing, sample.size());
  double X = 0, Y = 0, Z = 0;
  for (std::size_t i = 0; i < sample.size(); ++i) {
    const double stimulus = sample[i] * viewing.illuminant[i];
    X += stimulus * viewing.cmf_x[i];
    Y += stimulus * viewing.cmf_y[i];
    Z += stimulus * viewing.cmf_z[i];
  }
  return scaled(scaled({X, Y, Z}, normalisation(viewing, sample.size())), viewing.wavelength_step);
}

std::vector<XyzTriple> sample_to_xyz_batch(const Strided<double, 2>& samples,
                                           const Viewing& viewing) {
  const std::size_t n_rows = samples.size(), length = viewing.illuminant.size();
  require_covers(viewing, length);
  if (n_rows > 0) require_at_least(samples.shape[1], length);
  auto colors = bounded_buffer<XyzTriple>(n_rows);
  if (length == 0) return colors;

  const std::vector<PaddedXyz> weights = weights_of(viewing);
  const double scale = viewing.wavelength_step * normalisation(viewing, length);
  parallel_for((n_rows + rows_per_task - 1) / rows_per_task, [&](std::size_t task) {
    const std::size_t end = std::min((task + 1) * rows_per_task, n_rows);
    for (std::size_t first = task * rows_per_task; first < end; first += rows_abreast) {
      const auto sums = weighted_sums(samples, first, weights);
      for (std::size_t r = 0; r < std::min(rows_abreast, end - first); ++r) {
        colors[first + r] = scaled(leading<3>(sums[r]), scale);
      }
    }
  });
  return colors;
}

}  // namespace quarzen::color

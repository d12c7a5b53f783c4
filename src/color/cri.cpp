// The test-colour method: how far 14 samples shift between a lamp and its reference illuminant.
#include "color/cri.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>

#include "color/blackbody.hpp"
#include "color/buffer_limit.hpp"
#include "color/conversions.hpp"
#include "color/observer.hpp"
#include "support/parallel.hpp"

namespace quarzen::color {
namespace {

// Scores a lamp by comparing the test colours in its light with the same colours under a reference
// of equal colour temperature. The lamp's scene comes first, because its white decides which
// reference is used. Each lamp colour is then adapted to the reference white, and both versions
// are compared in W*, U*, V*. A step without an answer ends the whole calculation with nothing.
// The batch form repeats this for each row in parallel, and the rows share a table of radiance
// factors that is built once.
constexpr Observer observer = Observer::cie1931;
constexpr double hottest_planckian_reference = 5000, hottest_daylight_reference = 25000;
constexpr std::size_t general_index_samples = 8;

template <class T>
using PerSample = std::array<T, cie::test_color_count>;

Spectrum on_standard_grid(const cie::Table5nm& table) {
  return spread_evenly(380e-9, 780e-9, table);
}

/// The radiance factors by wavelength first, so that the sums of all samples advance together.
const std::array<PerSample<double>, grid_size>& test_color_factors() {
  // A local static is initialised once even if several threads arrive together, so the rows of
  // `cri_of_filtered_source` can call this at the same time.
  static const auto factors = [] {
    std::array<PerSample<double>, grid_size> by_wavelength;
    for (std::size_t sample = 0; sample < cie::test_color_count; ++sample) {
      const Spectrum spectrum = on_standard_grid(cie::test_colors[sample]);
      for (std::size_t i = 0; i < grid_size; ++i) by_wavelength[i][sample] = spectrum[i];
    }
    return by_wavelength;
  }();
  return factors;
}

/// CIE daylight of the correlated colour temperature `T` (CIE 15, 3.1).
Spectrum daylight_spectrum(double T) {
  // The two fits meet at 7000 K, where both give x = 0.30536. At 6500 K the first gives x =
  // 0.3128, and the next line y = 0.3292.
  const double x = T < 7000 ? 0.244063 + 99.11 / T + 2.9678e6 / square(T) - 4.607e9 / cube(T)
                            : 0.23704 + 247.48 / T + 1.9018e6 / square(T) - 2.0064e9 / cube(T);
  const double y = -3 * square(x) + 2.87 * x - 0.275;
  const double M = 0.0241 + 0.2562 * x - 0.7341 * y;
  // M1 and M2 weight the two characteristic vectors so that the sum has the chromaticity x, y just
  // found; both share the divisor M.
  const double M1 = (-1.3515 - 1.7703 * x + 5.9114 * y) / M;
  const double M2 = (0.03 - 31.4424 * x + 30.0717 * y) / M;
  cie::Table5nm table;
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = cie::daylight_s0[i] + M1 * cie::daylight_s1[i] + M2 * cie::daylight_s2[i];
  }
  return on_standard_grid(table);
}

// Both limits belong to the cooler side: exactly 5000 K still takes the black body, and exactly 25
// 000 K still takes daylight.
std::optional<Spectrum> reference_illuminant(double cct) {
  if (cct <= hottest_planckian_reference) return blackbody_spectrum(cct);
  if (cct <= hottest_daylight_reference) return daylight_spectrum(cct);
  return std::nullopt;
}

/// An illuminant, scaled to Y = 100, and the test colours in its light.
struct Scene {
  XyzTriple white;
  PerSample<XyzTriple> samples;
};

// Integrates the light over the grid, once for the white and once through the factors of each
// sample. The reference passes through the same scaling as the lamp, so the two scenes can be
// compared directly.
Scene scene_under(const Spectrum& source) {
  const double scale = 100 / source_xyz(source, observer)[1];
  const Spectrum illuminant = make_spectrum([&](std::size_t i) { return source[i] * scale; });

  const auto& factors = test_color_factors();
  PerSample<double> X{}, Y{}, Z{};
  double luminance = 0;
  for (std::size_t i = 0; i < grid_size; ++i) {
    const auto [x_bar, y_bar, z_bar] = cmf_row(observer, i);
    // Summed with the same weights as Y of the samples, so the final factor 100 / luminance gives
    // a sample that reflects everything a Y of 100.
    luminance += illuminant[i] * y_bar;
    for (std::size_t sample = 0; sample < cie::test_color_count; ++sample) {
      const double stimulus = illuminant[i] * factors[i][sample];
      X[sample] += stimulus * x_bar;
      Y[sample] += stimulus * y_bar;
      Z[sample] += stimulus * z_bar;
    }
  }

  Scene scene{source_xyz(illuminant, observer), {}};
  for (std::size_t sample = 0; sample < cie::test_color_count; ++sample) {
    scene.samples[sample] = scaled({X[sample], Y[sample], Z[sample]}, 100 / luminance);
  }
  return scene;
}

/// The coordinates c and d, which a von Kries adaptation merely scales.
Pair von_kries_coordinates(const XyzTriple& xyz) {
  const auto [u, v] = xyz_to_uv(xyz, Ucs::cie1960);
  return {(4 - u - 10 * v) / v, (1.708 * v + 0.404 - 1.481 * u) / v};
}

/// A colour seen under the lamp, as an eye adapted to the reference would match it.
std::optional<XyzTriple> adapted(const XyzTriple& color, const XyzTriple& lamp,
                                 const XyzTriple& reference) {
  const auto [c_color, d_color] = von_kries_coordinates(color);
  const auto [c_lamp, d_lamp] = von_kries_coordinates(lamp);
  const auto [c_reference, d_reference] = von_kries_coordinates(reference);
  // The ratios carry the lamp's own white exactly onto the reference white; other colours are
  // scaled along with it.
  const double c = c_reference / c_lamp * c_color, d = d_reference / d_lamp * d_color;

  // Solves c and d for u and v. In 1.481 c - d the u terms cancel and leave 5.52 / v - 16.518, so
  // A equals 5.52 / v. In the same way 10.872 + 0.404 c - 4 d equals 5.52 u / v.
  const double A = 16.518 + 1.481 * c - d;
  const double u = (10.872 + 0.404 * c - 4 * d) / A, v = 5.52 / A;
  const double denominator = 2 * u - 8 * v + 4;
  const double x = 3 * u / denominator, y = 2 * v / denominator;
  // A sum x + y above 1 would mean a negative z. The epsilon keeps a colour exactly on that limit
  // from being refused because of rounding.
  if (x < 0 || y < 0 || x + y > 1 + std::numeric_limits<double>::epsilon()) return std::nullopt;
  // Adaptation moves the chromaticity alone; Y stays that of the colour under the lamp.
  return xy_to_xyz({x, y}, color[1]);
}

/// W*, U*, V* of the CIE 1964 uniform space.
Triple xyz_to_wuv(const XyzTriple& color, const XyzTriple& white) {
  const auto [u, v] = xyz_to_uv(color, Ucs::cie1960);
  const auto [un, vn] = xyz_to_uv(white, Ucs::cie1960);
  // Expects Y on the 0-100 scale: 100 gives W* = 99.04. The white itself has U* = V* = 0.
  const double W = 25 * std::pow(color[1], 1.0 / 3) - 17;
  return {W, 13 * W * (u - un), 13 * W * (v - vn)};
}

double special_index(const Triple& seen, const Triple& expected) {
  // A distance of 5 gives 77. There is no lower bound, so a distance beyond about 21.7 gives a
  // negative index.
  return 100 - 4.6 * std::sqrt(square(seen[0] - expected[0]) + square(seen[1] - expected[1]) +
                               square(seen[2] - expected[2]));
}

}  // namespace

std::optional<CriResult> cri_of_spd(const SampledSpectrum& spd) {
  const auto source = resample_to_standard_grid(spd);
  if (!source) return std::nullopt;
  // The temperature that is reported comes from the unscaled spectrum, to equal `cct_duv_of_spd`.
  const auto reported = robertson_cct_duv(source_xyz(*source, observer));
  if (!reported) return std::nullopt;

  const Scene lamp = scene_under(*source);
  const auto temperature = robertson_cct_duv(lamp.white);
  const auto illuminant = temperature ? reference_illuminant(temperature->cct) : std::nullopt;
  if (!illuminant) return std::nullopt;
  const Scene reference = scene_under(*illuminant);

  PerSample<double> special;
  for (std::size_t sample = 0; sample < special.size(); ++sample) {
    const auto seen = adapted(lamp.samples[sample], lamp.white, reference.white);
    // One refused sample discards the whole result, even if it is outside the first eight.
    if (!seen) return std::nullopt;
    special[sample] = special_index(xyz_to_wuv(*seen, reference.white),
                                    xyz_to_wuv(reference.samples[sample], reference.white));
  }
  // R9 to R14 are reported but do not enter the mean.
  const double sum = std::accumulate(special.begin(), special.begin() + general_index_samples, 0.0);
  return CriResult{sum / general_index_samples, special, *reported};
}

std::vector<std::optional<CriResult>> cri_of_filtered_source(std::span<const double> wavelengths,
                                                             const Strided<double, 2>& samples,
                                                             std::span<const double> light_source) {
  auto results = bounded_buffer<std::optional<CriResult>>(samples.size());
  // Each call writes just the element of its own row in a buffer sized beforehand, so the rows
  // need no lock and keep their order.
  parallel_for(results.size(), [&](std::size_t row) {
    const Strided<double> filter = samples[row];
    std::vector<double> values(std::min(filter.size(), light_source.size()));
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = filter[i] * light_source[i];
    results[row] = cri_of_spd({wavelengths, values});
  });
  return results;
}

}  // namespace quarzen::color

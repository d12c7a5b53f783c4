// Resampling onto the standard grid.
#include "color/spectrum.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "support/fault.hpp"

namespace quarzen::color {
namespace {

// Brings a spectrum onto the 1 nm grid in one of two ways. Listed wavelengths become knots in
// whole picometres, sorted and freed of duplicates, which are then walked once alongside the grid;
// the stored 5 nm tables take this path too. Exactly two wavelengths are instead a range, over
// which the values are spread by position, without knots.
constexpr std::uint64_t picometres_per_nanometre = 1000;

bool is_in_nanometres(double wavelength) { return wavelength > 0.001; }

double in_metres(double wavelength) {
  return is_in_nanometres(wavelength) ? wavelength * metres_per_nanometre : wavelength;
}

/// The whole part, held within the range of the result; NaN gives 0.
std::uint64_t whole_part(double x) {
  // Written as a negation so that NaN, which fails every ordered comparison, returns here and
  // never reaches the cast.
  if (!(x > 0)) return 0;
  return x < 0x1p64 ? static_cast<std::uint64_t>(x) : UINT64_MAX;
}

/// Whole picometres make "the same wavelength" and "on a grid point" exact questions.
struct Knot {
  std::uint64_t picometres;
  double value;
};

/// By increasing wavelength, one for each.
std::vector<Knot> ordered_knots(const SampledSpectrum& spectrum) {
  const auto [wavelengths, values] = spectrum;
  // A single wavelength above 0.001 makes the whole list nanometres; 550.5 then becomes 550500.
  const double unit = std::ranges::any_of(wavelengths, is_in_nanometres) ? 1e3 : 1e12;
  std::vector<Knot> knots(values.size());
  for (std::size_t i = 0; i < knots.size(); ++i) {
    knots[i] = {whole_part(wavelengths[i] * unit), values[i]};
  }
  // Stability keeps equal wavelengths in the order given, which the choice of the last one below
  // relies on.
  if (!std::ranges::is_sorted(knots, {}, &Knot::picometres)) {
    std::ranges::stable_sort(knots, {}, &Knot::picometres);
  }
  // Seen from the back, the first of several equal knots is the one given last.
  const auto repeated = std::ranges::unique(knots.rbegin(), knots.rend(), {}, &Knot::picometres);
  // The survivors are packed against the back, so the leftovers to erase lie in front.
  knots.erase(knots.begin(), repeated.begin().base());
  return knots;
}

Spectrum interpolate(std::span<const Knot> knots) {
  // Carried over from one grid point to the next, which works because make_spectrum asks for them
  // in increasing order.
  auto upper = knots.begin();
  return make_spectrum([&](std::size_t i) {
    const std::uint64_t point = (first_wavelength + i) * picometres_per_nanometre;
    while (upper != knots.end() && upper->picometres < point) ++upper;
    if (upper == knots.end()) return knots.back().value;
    if (upper == knots.begin() || upper->picometres == point) return upper->value;
    const Knot& lower = upper[-1];
    // With 2 at 500 nm and 4 at 510 nm, the point 503 nm has u = 0.3 and gets 2.6.
    const double u = static_cast<double>(point - lower.picometres) /
                     static_cast<double>(upper->picometres - lower.picometres);
    return upper->value * u + (1 - u) * lower.value;
  });
}

}  // namespace

Spectrum standard_wavelengths() { return make_spectrum(grid_wavelength); }

std::optional<Spectrum> resample_to_standard_grid(const SampledSpectrum& spectrum) {
  const auto [wavelengths, values] = spectrum;
  if (wavelengths.size() == 2) {
    require(!std::isunordered(wavelengths[0], wavelengths[1]), "a wavelength range ends in NaN");
    require(!values.empty(), "a wavelength range has no values");
    const auto [low, high] = std::minmax(wavelengths[0], wavelengths[1]);
    return spread_evenly(in_metres(low), in_metres(high), values);
  }
  if (wavelengths.size() < 2 || wavelengths.size() != values.size()) return std::nullopt;
  return interpolate(ordered_knots(spectrum));
}

Spectrum spread_evenly(double low, double high, std::span<const double> values) {
  const std::size_t last = values.size() - 1;
  return make_spectrum([&](std::size_t i) {
    const double along = (grid_wavelength(i) * metres_per_nanometre - low) / (high - low);
    // Four values from 400 to 700 nm put 450 nm at position 0.5, halfway between the first two.
    const double position = std::clamp(along, 0.0, 1.0) * static_cast<double>(last);
    const std::size_t k = whole_part(position);
    // Catches the upper end, and a single value, where values[k + 1] would lie outside the span.
    if (k >= last) return values[last];
    const double u = position - static_cast<double>(k);
    return (1 - u) * values[k] + u * values[k + 1];
  });
}

Spectrum embedded_spd_401(const cie::Table5nm& table) {
  cie::Table5nm wavelengths;
  for (std::size_t i = 0; i < table.size(); ++i) wavelengths[i] = grid_wavelength(5 * i);
  return interpolate(ordered_knots({wavelengths, table}));
}

}  // namespace quarzen::color

/*
 * Turns the stored amplitudes, matrices and delays into one real value per point for a requested
 * characteristic. `get_spectral` checks the output length and sends the code to a writer:
 * ellipsometric codes combine S and P points, admittances come from the total matrix, and the
 * remaining supported codes are split into a beam and a quantity. Several writers work in two
 * stages within the output buffer, first filling it with powers or phases and then transforming
 * them in place. The free-standing variant applies the same power formulas to amplitudes supplied
 * by the caller.
 */
#include "optical/props/spectral.hpp"

#include <numbers>
#include <numeric>

namespace quarzen::optical {
namespace {

using enum SpectralChar;
using std::numbers::pi;

/// Writes `part(amplitude)` of `beam` at every point, for functions that have no vector form.
void write_amplitudes(const KoraProps& props, Beam beam, auto part, std::span<double> out) {
  const Grid& grid = props.spec.grid;
  for (std::size_t b = 0; b < grid.n_blocks(); ++b) {
    std::array<c64, kernel::width<SimdReal4>> values;
    store(amplitude_of(beam, props.amplitudes[b]), values.data());
    const Block& block = grid.blocks[b];
    // The store fills a whole SIMD width, but a block may hold fewer points; just its first
    // `count` values are written out.
    std::ranges::transform(std::span(values).first(block.count), &out[block.first], part);
  }
}

constexpr auto argument = [](c64 z) { return std::arg(z); };
constexpr auto modulus = [](c64 z) { return std::abs(z); };

/// Writes `combine(S part, P part)` of the amplitudes at both points of each pair; with only one
/// polarisation, the value of an isotropic sample.
void write_pairs(const KoraProps& props, Beam beam, auto part, auto combine, double isotropic,
                 std::span<double> out) {
  if (props.spec.grid.pol == Polarization::A) {
    write_amplitudes(props, beam, part, out);
    // The merge reads the values just written, so `out` must already hold `part` for all S points
    // and then all P points.
    merge_polarisations(out, combine);
  } else {
    std::ranges::fill(out, isotropic);
  }
}

/// The ellipsometric angle Δ, in [0, 2π), from the phases of the reflection amplitudes.
double ellipsometric_delta(double s_phase, double p_phase) {
  // `fmod` keeps the sign of its dividend, so a negative remainder has to be lifted by 2π. For an
  // S phase of π and a P phase of -π/2 the sum is -π/2, which becomes 3π/2.
  const double delta = std::fmod(p_phase - s_phase + pi, 2 * pi);
  return delta < 0 ? delta + 2 * pi : delta;
}

void write_ellipsometric(const KoraProps& props, SpectralChar code, std::span<double> out) {
  const auto write = [&](auto part, double isotropic, auto combine) {
    write_pairs(props, Beam::reflected, part, combine, isotropic, out);
  };
  const auto delta = ellipsometric_delta;
  // `atan2` needs no division, so a vanishing S amplitude gives π/2, whereas the ratio of `TanPsi`
  // becomes infinite.
  if (code == Psi) write(modulus, pi / 4, [](double s, double p) { return std::atan2(p, s); });
  if (code == TanPsi) write(modulus, 1, [](double s, double p) { return p / s; });
  if (code == Delta) write(argument, 0, delta);
  // Folds Δ into [0, π): 3π/2 becomes π/2.
  if (code == DeltaF)
    write(argument, 0, [=](double s, double p) { return std::fmod(delta(s, p), pi); });
  if (code == CosDelta)
    write(argument, 1, [=](double s, double p) { return std::cos(delta(s, p)); });
}

SimdComplex4 admittance(const KoraProps& props, std::size_t b) {
  // The common scale cancels in the quotient below; it changes the size of the intermediate terms
  // and not the admittance.
  const SimdMatrix4 m = scaled(props.total_m[b], kernel::unit_scale(magnitude(props.total_m[b])));
  const SimdComplex4 substrate = props.spec.media[b].substrate;
  return (m.m10 + m.m11 * substrate) / (m.m00 + m.m01 * substrate);
}

void write_power(const KoraProps& props, Beam beam, std::span<double> out) {
  props.spec.grid.unpack_all(
      [&](std::size_t b) { return power(beam, props.amplitudes[b], props.spec.media[b]); },
      out.data());
}

void write_logarithmic(const KoraProps& props, SpectralChar code, std::span<double> out) {
  write_power(props, beam_of(code), out);
  for (double& value : out) {
    // The other two scales build on this optical density, so it must come first. A power of 0.01
    // gives a density of 2, 20 decibels, and a diabatie of 1 - log10(2), about 0.699.
    value = -std::log10(value);
    if (quantity_of(code) == Quantity::decibels) value *= 10;
    if (quantity_of(code) == Quantity::diabatie) value = 1 - std::log10(value);
  }
}

void write_unwrapped_phase(const KoraProps& props, Beam beam, std::span<double> out) {
  write_amplitudes(props, beam, argument, out);
  const std::size_t n_wavelengths = props.spec.grid.n_wavelengths;
  // Each run of wavelengths is unwrapped by itself and its first point keeps the principal value,
  // so no phase carries over to the next angle or polarisation.
  for (std::size_t first = 0; first < out.size(); first += n_wavelengths) {
    for (std::size_t i = first + 1; i < first + n_wavelengths; ++i) {
      // Removes the whole turns between a point and its already unwrapped predecessor: after 3.0,
      // a value of -3.0 becomes about 3.283. This follows the true phase only while it changes by
      // less than π from one wavelength to the next. A NaN spreads to the rest of its run.
      out[i] -= 2 * pi * std::round((out[i] - out[i - 1]) / (2 * pi));
    }
  }
}

/// The ambient path phase as a function of the block.
auto path_phase(const KoraProps& props) {
  const double thickness = std::accumulate(props.thicknesses.begin(), props.thicknesses.end(), 0.0);
  // The thickness is captured by value but the spec by reference, so the returned function must
  // not outlive `props`.
  return [&spec = props.spec, thickness](std::size_t b) {
    return thickness * ambient_phase_rate(spec, b);
  };
}

void write_beam_quantity(const KoraProps& props, SpectralChar code, std::span<double> out) {
  const Beam beam = beam_of(code);
  switch (const Quantity quantity = quantity_of(code)) {
    using enum Quantity;
    case Quantity::power: return write_power(props, beam, out);
    case optical_density:
    case decibels:
    case diabatie: return write_logarithmic(props, code, out);
    case phase: return write_unwrapped_phase(props, beam, out);
    case phase_difference: return write_pairs(props, beam, argument, std::minus{}, 0, out);
    case phase_over_ambient:
      // Unwrapping comes before the path phase is added, so it acts on the phase of the amplitude
      // alone and leaves the added term untouched.
      write_unwrapped_phase(props, beam, out);
      return props.spec.grid.add_to(out, path_phase(props));
    case group_delay:
    case group_delay_dispersion:
      const auto& stored =
          delay_of(quantity, choose(beam, props.delay_t, props.delay_r, props.delay_br));
      // Delays that have not been computed do not have one value per point, and this check turns
      // that into a fault before the copy.
      require_length(stored.size(), out.size());
      std::ranges::copy(stored, out.begin());
  }
}

}  // namespace

void get_spectral(const KoraProps& props, SpectralChar code, std::span<double> out) {
  const Grid& grid = props.spec.grid;
  require_length(out.size(), grid.n_points);
  switch (code) {
    case Psi:
    case Delta:
    case DeltaF:
    case TanPsi:
    case CosDelta: return write_ellipsometric(props, code, out);
    case AdRe: return grid.unpack_all([&](auto b) { return admittance(props, b).re; }, out.data());
    case AdIm: return grid.unpack_all([&](auto b) { return admittance(props, b).im; }, out.data());
    // Needs its own case: 0x80 lies outside the beam bits, so `quantity_of` would give 0x80, which
    // is no enumerator. `Beam::none` makes `power` return the absorbed share.
    case Absorp: return write_power(props, Beam::none, out);
    case Merit:
    case EField:
    case UDT: fail_unsupported("get_spectral", code);
    default: return write_beam_quantity(props, code, out);
  }
}

std::vector<double> spectral_from_amplitudes(std::span<const c64> t, std::span<const c64> tau,
                                             std::span<const c64> btau, std::span<const c64> eff_na,
                                             std::span<const c64> eff_ns, SpectralChar code) {
  // The loads below index all five arrays by the positions of `t`, so equal lengths are a
  // precondition for them.
  for (const auto other : {tau, btau, eff_na, eff_ns}) require_length(other.size(), t.size());
  if (!is_power(code)) fail_unsupported("spectral_from_amplitudes", code);
  std::vector<double> out(t.size());
  kernel::for_each_run(0, t.size(), kernel::width<SimdReal4>, [&](auto first, auto count) {
    const auto at = [=](auto values) { return kernel::load<SimdReal4>(&values[first], count); };
    // The second member stays empty because `power` reads just `t`, `tau` and `btau`.
    const kernel::Amplitudes<SimdReal4> amplitudes{at(t), {}, at(tau), at(btau)};
    kernel::store(power(beam_of(code), amplitudes, {at(eff_na), at(eff_ns)}), &out[first], count);
  });
  return out;
}

std::vector<double> ambient_path_phase(const KoraProps& props) {
  return props.spec.grid.collect(path_phase(props));
}

std::vector<double> d_ambient_path_phase(const Spec& spec) {
  std::vector<double> rows = spec.grid.rows(spec.n_layers());
  for (std::size_t first = 0; first < rows.size(); first += spec.grid.n_points) {
    // The path phase is the summed thickness times this rate, so its derivative by any one
    // thickness is the rate itself.
    spec.grid.unpack_all([&](std::size_t b) { return ambient_phase_rate(spec, b); }, &rows[first]);
  }
  return rows;
}

}  // namespace quarzen::optical

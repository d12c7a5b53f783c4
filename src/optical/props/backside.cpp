/*
 * Folds the coating's powers, and their derivatives, with the attenuation in a thick substrate and
 * the reflections at its back surface. Each entry point reads the coating's own values from
 * `props`, so the matching forward or derivative pass has to run first. Both surfaces are then
 * reduced to one `RoundTrips` per point, from which the powers follow in closed form and the
 * derivatives by one chain rule, row by row. Derivatives by the substrate's index add the terms of
 * the attenuation and the back surface to that chain.
 */
#include "optical/props/backside.hpp"

#include <string>

#include "optical/props/spectral_derivs.hpp"
#include "optical/props/substrate.hpp"

namespace quarzen::optical {
namespace {

using enum SpectralChar;

/// The light inside the substrate at one point (Macleod, Thin-Film Optical Filters, ch. 2).
struct RoundTrips {
  double front_t, front_br;  ///< Of the coating.
  double escaping;           ///< Of the light that sets out from the coating, what leaves behind,
  double returning;          ///< and what comes back to it.
  double gain;               ///< The sum of the geometric series of round trips.
};

std::vector<double> front_side(const KoraProps& props, SpectralChar code) {
  std::vector<double> values = props.spec.grid.rows(1);
  get_spectral(props, code, values);
  return values;
}

std::vector<RoundTrips> round_trips(const KoraProps& props, const BackSide& back) {
  const std::vector<double> t = front_side(props, Trans), br = front_side(props, BRefl);
  // The lists may be longer than the grid but not shorter, since the loop below reads them by the
  // coating's point count.
  for (const auto values : {back.back_t, back.back_br, back.ash}) {
    require_at_least(values.size(), t.size());
  }
  std::vector<RoundTrips> trips(t.size());
  for (std::size_t i = 0; i < trips.size(); ++i) {
    const double returning = back.back_br[i] * (back.ash[i] * back.ash[i]);
    // Each round trip multiplies the light by `br * returning`, which has to stay below 1. With
    // 0.5 and 0.2 the series 1 + 0.1 + 0.01 + ... sums to 1 / 0.9.
    trips[i] = {t[i], br[i], back.back_t[i] * back.ash[i], returning, 1 / (1 - br[i] * returning)};
  }
  return trips;
}

/// Turns rows of derivatives of the coating's T, R and BR into those of the whole part.
Powers combine_backside_chain(std::span<const RoundTrips> trips, Powers d) {
  d.a.resize(d.t.size());
  // Rows lie one after another with one value per point, so `trips` is walked from its start again
  // for each row.
  for (std::size_t first = 0; first < d.t.size(); first += trips.size()) {
    for (std::size_t j = first; const auto& [t, br, escaping, returning, gain] : trips) {
      const double echo = t * returning * gain;
      // R needs the coating's own dT and dBR, and T needs its dBR, so the updates have to run in
      // the order R, T, BR.
      d.r[j] += echo * (2 * d.t[j] + echo * d.br[j]);
      d.t[j] = escaping * gain * (d.t[j] + echo * d.br[j]);
      // The gain changes with BR too. Since 1 + br * returning * gain equals the gain, both parts
      // merge into its square.
      d.br[j] *= kernel::square(escaping * gain);
      d.a[j] = -d.t[j] - d.r[j];
      ++j;
    }
  }
  return d;
}

/// The derivatives of all powers, by n and by k.
struct IndexPowers {
  Powers by_n, by_k;

  IndexDerivs take(SpectralChar code) {
    const auto member = [code](Powers& d) {
      // The list is moved out, so each power can be taken from one object only once.
      return std::move(code == Absorp ? d.a : choose(beam_of(code), d.t, d.r, d.br));
    };
    return {member(by_n), member(by_k)};
  }
};

/// Those of the coating alone, from `read(props, code)`.
IndexPowers front_index_derivs(const KoraProps& props, auto read) {
  IndexDerivs t = read(props, Trans), r = read(props, Refl), br = read(props, BRefl);
  return {{std::move(t.d_nr), std::move(r.d_nr), std::move(br.d_nr), {}},
          {std::move(t.d_k), std::move(r.d_k), std::move(br.d_k), {}}};
}

/// As `combine_backside_chain`, when the attenuation and a lossless back surface change as well.
Powers backside_substrate_chain(std::span<const RoundTrips> trips, const BackSide& back,
                                Powers front, std::span<const double> d_back_br,
                                std::span<const double> d_log_ash) {
  Powers d = combine_backside_chain(trips, std::move(front));
  for (std::size_t i = 0; i < trips.size(); ++i) {
    const auto& [t, br, escaping, returning, gain] = trips[i];
    const double ash = back.ash[i];
    // A lossless surface transmits what it does not reflect, so the change of `back_t` is
    // `-d_back_br`. `returning` holds `ash` squared and therefore takes its logarithmic derivative
    // twice.
    const double d_escaping = escaping * d_log_ash[i] - d_back_br[i] * ash;
    const double d_returning = 2 * returning * d_log_ash[i] + d_back_br[i] * ash * ash;
    d.t[i] += t * gain * (d_escaping + escaping * br * gain * d_returning);
    d.r[i] += kernel::square(t * gain) * d_returning;
    d.a[i] = -d.t[i] - d.r[i];
  }
  return d;
}

}  // namespace

Powers combine_backside(const KoraProps& props, const BackSide& back,
                        std::span<const double> back_r) {
  const Grid& grid = props.spec.grid;
  const std::vector<RoundTrips> trips = round_trips(props, back);
  require_at_least(back_r.size(), grid.n_points);
  // R starts as the coating's own reflectance, to which the loop adds the light that comes back
  // out.
  Powers whole{grid.rows(1), front_side(props, Refl), grid.rows(1), grid.rows(1)};
  for (std::size_t i = 0; i < trips.size(); ++i) {
    const auto& [t, br, escaping, returning, gain] = trips[i];
    // With t = 0.9, r = br = 0.1, back_t = 0.96, back_br = 0.04 and ash = 1, the gain is 1 /
    // 0.996, T is 0.8675, R is 0.1 + 0.0325 and A is 0.
    whole.t[i] = t * escaping * gain;
    whole.r[i] += t * t * returning * gain;
    whole.br[i] = back_r[i] + escaping * escaping * br * gain;
    whole.a[i] = 1 - whole.t[i] - whole.r[i];
  }
  return whole;
}

Powers backside_thickness_derivs(const KoraProps& props, const BackSide& back,
                                 std::size_t n_active) {
  require(n_active > 0 && n_active <= props.spec.n_layers(),
          "assertion failed: n_active > 0 && n_active <= self.spec.n_layers");
  const auto read = [&](SpectralChar code) {
    return spectral_deriv_partial(props, code, n_active);
  };
  // The absorptance is left empty here, because the chain sizes and fills it from T and R.
  Powers front{read(Trans), read(Refl), read(BRefl), {}};
  return combine_backside_chain(round_trips(props, back), std::move(front));
}

IndexDerivs combine_backside_ri_deriv(const KoraProps& props, const BackSide& back,
                                      SpectralChar code) {
  IndexPowers d = front_index_derivs(props, get_spectral_ri_deriv);
  // Without layers there are no rows to convert, so the back side is not read and the result is
  // empty.
  if (props.spec.n_layers() > 0) {
    const std::vector<RoundTrips> trips = round_trips(props, back);
    d = {combine_backside_chain(trips, std::move(d.by_n)),
         combine_backside_chain(trips, std::move(d.by_k))};
  }
  if (!is_power(code)) {
    throw InvalidValue("Unsupported spechar for backside RI deriv: " +
                       std::to_string(static_cast<std::uint32_t>(code)));
  }
  return d.take(code);
}

IndexDerivs combine_backside_substrate_ri_deriv(const KoraProps& props, const BackSide& back,
                                                std::span<const c64> exit_ri,
                                                double substrate_thickness_mm, SpectralChar code) {
  const Spec& spec = props.spec;
  // This fails for a grid that has wavelengths but no angles.
  require_at_least(spec.grid.n_points, spec.grid.n_wavelengths);
  IndexPowers d = front_index_derivs(props, get_spectral_substrate_ri_deriv);
  const IndexDerivs surface = bare_back_refl_derivs(spec, exit_ri);
  const IndexDerivs bulk = log_ash_derivs(spec, substrate_thickness_mm);
  const std::vector<RoundTrips> trips = round_trips(props, back);
  // The chain adds the substrate's own terms to T, R and A alone, so a row for BR would lack them.
  if (!is_power(code) || code == BRefl)
    fail_unsupported("combine_backside_substrate_ri_deriv", code);
  d = {backside_substrate_chain(trips, back, std::move(d.by_n), surface.d_nr, bulk.d_nr),
       backside_substrate_chain(trips, back, std::move(d.by_k), surface.d_k, bulk.d_k)};
  return d.take(code);
}

}  // namespace quarzen::optical

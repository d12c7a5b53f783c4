// Robertson's method (J. Opt. Soc. Am. 58, 1528, 1968) over a fine table of isotemperature lines.
#include "color/cct.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <mutex>

#include "color/blackbody.hpp"
#include "color/conversions.hpp"
#include "color/observer.hpp"

namespace quarzen::color {
namespace {

constexpr int bisection_steps = 12;
constexpr std::size_t line_count = 1 << bisection_steps, coldest_line = line_count - 1;
constexpr double on_line_tolerance = 1e-10;
constexpr double largest_duv = 0.05;

/// The reciprocal temperature of a line in MK⁻¹: evenly spaced from 1 to 1000.
double mired(std::size_t line) { return static_cast<double>(line * 999) / coldest_line + 1; }

/// The normal to the Planckian locus at one temperature, in the CIE 1960 UCS.
struct IsotemperatureLine {
  double u, v, slope;

  /// Negative on the colder side.
  double signed_distance(const Pair& uv) const {
    const double distance = ((uv[1] - v) - slope * (uv[0] - u)) / std::sqrt(slope * slope + 1);
    return std::signbit(slope) ? -distance : distance;
  }
};

IsotemperatureLine line_at(double temperature) {
  const XyzTriple xyz = tristimulus_sums(planck_locus_spectrum(temperature), Observer::cie1931);
  const XyzTriple rate = tristimulus_sums(planck_locus_derivative(temperature), Observer::cie1931);
  const double D = ucs_denominator(xyz), dD = ucs_denominator(rate);
  const auto [u, v] = xyz_to_uv(xyz, Ucs::cie1960);
  // Where v peaks the line is vertical; the largest finite slope keeps its distances finite.
  const double run = 6 * xyz[1] * dD - 6 * rate[1] * D;
  const double slope = std::abs(run) <= std::numeric_limits<double>::epsilon()
                           ? std::numeric_limits<double>::max()
                           : (4 * rate[0] * D - 4 * xyz[0] * dD) / run;
  return {u, v, slope};
}

const IsotemperatureLine& table_line(std::size_t index) {
  // A search touches about a dozen lines, so computing each on demand keeps the first one cheap.
  static constinit std::array<std::once_flag, line_count> computed;
  static constinit std::array<IsotemperatureLine, line_count> lines{};
  std::call_once(computed[index], [&] { lines[index] = line_at(1e6 / mired(index)); });
  return lines[index];
}

/// The two lines on either side of a point, and how far it lies from the hot to the cold one.
struct Bracket {
  std::size_t hot, cold;
  double fraction;
};

std::optional<Bracket> find_bracket(const Pair& uv) {
  std::size_t hot = 0, cold = coldest_line;
  double from_hot = 0, from_cold = 0;
  for (int step = 0; step < bisection_steps; ++step) {
    const std::size_t middle = (hot + cold) / 2;
    const double distance = table_line(middle).signed_distance(uv);
    (distance < 0 ? hot : cold) = middle;
    (distance < 0 ? from_hot : from_cold) = distance;
  }
  if (hot == 0) {
    from_hot = table_line(hot).signed_distance(uv);
    if (std::abs(from_hot) <= on_line_tolerance) return Bracket{0, 1, 0};
    if (from_hot > 0) return std::nullopt;
  }
  if (cold == coldest_line) {
    from_cold = table_line(cold).signed_distance(uv);
    if (std::abs(from_cold) <= on_line_tolerance) return Bracket{hot, cold, 1};
    if (from_cold < 0) return std::nullopt;
  }
  return Bracket{hot, cold, from_hot / (from_hot - from_cold)};
}

}  // namespace

std::optional<CctDuv> robertson_cct_duv(const XyzTriple& xyz) {
  const Pair uv = xyz_to_uv(xyz, Ucs::cie1960);
  const auto bracket = find_bracket(uv);
  if (!bracket) return std::nullopt;
  const auto between = [&](double hot, double cold) {
    return hot + bracket->fraction * (cold - hot);
  };

  // Between two lines the locus is an arc about the point where they meet.
  const IsotemperatureLine &hot = table_line(bracket->hot), &cold = table_line(bracket->cold);
  const double centre_u =
      (cold.v + hot.slope * hot.u - hot.v - cold.slope * cold.u) / (hot.slope - cold.slope);
  const Pair centre{centre_u, hot.v + hot.slope * (centre_u - hot.u)};
  const double duv = distance(uv, centre) -
                     between(distance({hot.u, hot.v}, centre), distance({cold.u, cold.v}, centre));
  if (std::abs(duv) > largest_duv) return std::nullopt;

  // The fraction lies in [0, 1], so the temperature cannot leave the table by more than rounding.
  return CctDuv{1 / between(mired(bracket->hot) / 1e6, mired(bracket->cold) / 1e6), duv};
}

std::optional<CctDuv> cct_duv_of_spd(const SampledSpectrum& spd) {
  const auto xyz = xyz_of_spd(spd);
  return xyz ? robertson_cct_duv(*xyz) : std::nullopt;
}

}  // namespace quarzen::color

/*
 * Applies the chain rule to stored complex derivatives, one row per parameter and in short runs of
 * blocks. `amplitude_weight` gives the factor that turns a change of an amplitude into one of the
 * requested quantity, a `Term` joins it to the stored entries, and `read_derivatives` unpacks the
 * real results to the points. `get_spectral_deriv` first refuses codes without thickness
 * derivatives and copies delays from lists of their own; other rows are read and then, for some
 * phases, corrected in place.
 */
#include "optical/props/spectral_derivs.hpp"

#include <numbers>
#include <string>

namespace quarzen::optical {
namespace {

using enum Quantity;

// Since |a|² changes by 2 Re(conj(a) da), the weight is 2 conj(a), times a flux ratio for the beam
// that ends in the other medium. With a = 0.6 and a ratio of 1.5 it is 1.8, so da = 0.01 adds
// 0.018 to the power.
SimdComplex4 power_weight(const KoraProps& props, Beam beam, std::size_t b) {
  const auto& [ambient, substrate] = props.spec.media[b];
  const SimdReal4 flux_ratio = beam == Beam::transmitted ? substrate.re / ambient.re : 1;
  return conj(amplitude_of(beam, props.amplitudes[b])) * (2 * flux_ratio);
}

/// Few enough blocks for the linear forms of a run to stay in the nearest cache.
constexpr std::size_t longest_run = 32;

/// One beam's derivatives over a run of blocks, from stored `Entry`s: derivatives of the amplitudes
/// (complex numbers), or of the total matrix. The weights that all rows share go into a `Form`.
template <class Entry>
class Term {
  static constexpr bool of_matrix = !std::same_as<Entry, SimdComplex4>;
  using Form = std::conditional_t<of_matrix, SimdMatrix4, SimdComplex4>;

 public:
  Term(const KoraProps& props, Quantity quantity, Beam beam, const AmplitudeDerivs& derivs,
       std::size_t n_rows, Along along, std::size_t first, std::size_t count)
      : n_blocks_(props.spec.grid.n_blocks()) {
    const std::vector<Entry>& stored = entries_of(derivs, beam);
    require_at_least(stored.size(), n_rows * n_blocks_);
    entries_ = stored.data() + first;
    for (std::size_t k = 0; k < count; ++k) {
      SimdComplex4 w = amplitude_weight(props, quantity, beam, first + k);
      // As dN = -i dk, the derivative by k is -i times the one by N, and the weight can carry that
      // factor.
      if (along == Along::extinction) w = -times_i(w);
      if constexpr (of_matrix) {
        const auto& gradient = derivs.gradients[first + k];
        // The transmitted gradient is that of log t, and dt = t d(log t), hence the extra factor
        // t.
        if (beam == Beam::transmitted) w = w * gradient.t;
        forms_[k] = scaled(choose(beam, gradient.of_log_t, gradient.of_tau, gradient.of_btau), w);
      } else {
        forms_[k] = w;
      }
    }
  }

  // `row` counts from the first parameter but `k` from the start of the run, because `entries_` is
  // already advanced by `first`.
  SimdReal4 operator()(std::size_t row, std::size_t k) const {
    const Entry& entry = entries_[row * n_blocks_ + k];
    if constexpr (of_matrix) {
      return weighted_sum(forms_[k], entry).re;
    } else {
      return (forms_[k] * entry).re;
    }
  }

 private:
  static const std::vector<Entry>& entries_of(const AmplitudeDerivs& derivs, Beam beam) {
    if constexpr (of_matrix) {
      return derivs.dm;
    } else {
      return choose(beam, derivs.dt, derivs.dtau, derivs.dbtau);
    }
  }

  std::size_t n_blocks_;
  const Entry* entries_;
  // Only the first `count` forms are set, and `count` must not exceed `longest_run`.
  std::array<Form, longest_run> forms_;
};

void copy_delay_derivs(const KoraProps& props, SpectralChar code, std::span<double> out) {
  const bool transmitted = beam_of(code) == Beam::transmitted;
  // These lists hold values per point, in the row order of `out`, so fewer rows are simply a
  // prefix.
  const auto& stored =
      delay_of(quantity_of(code), transmitted ? props.delay_derivs_t : props.delay_derivs_r);
  require_at_least(stored.size(), out.size());
  std::copy_n(stored.begin(), out.size(), out.begin());
}

void require_thickness_derivs(SpectralChar code) {
  using enum SpectralChar;
  if (code == Merit || code == EField || code == GDBR || code == GDDBR || code == UDT) {
    fail_unsupported("get_spectral_deriv", code);
  }
  // `Absorp` is exempt because `read_derivatives` builds it from two beams.
  if (beam_of(code) == Beam::none && code != Absorp) {
    throw Fault(std::string("get_spectral_deriv: no derivatives for ") + spectral_char_name(code));
  }
}

}  // namespace

SimdComplex4 amplitude_weight(const KoraProps& props, Quantity quantity, Beam beam, std::size_t b) {
  using std::numbers::ln10;
  if (quantity == Quantity::power) return power_weight(props, beam, b);
  // The change of arg a is Im(da / a), which equals Re(-i da / a).
  if (quantity == phase || quantity == phase_difference || quantity == phase_over_ambient) {
    return -times_i(scaled_inverse(amplitude_of(beam, props.amplitudes[b])));
  }
  const SimdReal4 x = optical::power(beam, props.amplitudes[b], props.spec.media[b]);
  // The divisor for -log10 x is -x ln 10, and for -10 log10 x a tenth of that. At x = 0.01 the
  // latter is -0.0023, so dx = 0.0001 gives about -0.043.
  SimdReal4 divisor = x * (quantity == decibels ? -ln10 / 10 : -ln10);
  // This quantity varies as -log10(-log10 x), which brings in a further factor ln x. At x = 0.1
  // the divisor is 0.1 · 2.303² = 0.53: positive, so the value rises with the power.
  if (quantity == diabatie) {
    const auto lanes = kernel::lanes_of(x);
    divisor *= kernel::gather<SimdReal4>(lanes.size(), [&](auto i) { return std::log(lanes[i]); });
  }
  const SimdComplex4 of_power = power_weight(props, beam, b);
  return {of_power.re / divisor, of_power.im / divisor};
}

void read_derivatives(const KoraProps& props, SpectralChar code, const AmplitudeDerivs& derivs,
                      std::span<double> out, Along along) {
  const Grid& grid = props.spec.grid;
  require_points(grid);
  const std::size_t n_rows = out.size() / grid.n_points;
  if (n_rows == 0) return;

  // The vector argument serves only to deduce `Entry`; `Term` finds the data itself.
  const auto read = [&]<class Entry>(const std::vector<Entry>&) {
    kernel::for_each_run(0, grid.n_blocks(), longest_run, [&](auto first, auto count) {
      const auto term = [&](Quantity quantity, Beam beam) {
        return Term<Entry>(props, quantity, beam, derivs, n_rows, along, first, count);
      };
      const auto write = [&](const auto& value_at) {
        for (std::size_t row = 0; row < n_rows; ++row) {
          double* values = &out[row * grid.n_points];
          for (std::size_t k = 0; k < count; ++k) grid.unpack(value_at(row, k), first + k, values);
        }
      };
      // Absorption is what the two powers leave of 1, so dT = 0.03 and dR = -0.01 give -0.02.
      if (code == SpectralChar::Absorp) {
        const Term dt = term(Quantity::power, Beam::transmitted);
        const Term dr = term(Quantity::power, Beam::reflected);
        write([&](std::size_t row, std::size_t k) { return -dt(row, k) - dr(row, k); });
      } else {
        write(term(quantity_of(code), beam_of(code)));
      }
    });
  };
  derivs.dm.empty() ? read(derivs.dt) : read(derivs.dm);
}

void get_spectral_deriv(const KoraProps& props, SpectralChar code, std::span<double> out) {
  const Grid& grid = props.spec.grid;
  const Quantity quantity = quantity_of(code);
  require_thickness_derivs(code);
  if (quantity == group_delay || quantity == group_delay_dispersion) {
    return copy_delay_derivs(props, code, out);
  }
  // Without both polarisations there is no difference to take, so the rows are zero and no stored
  // derivatives are read.
  if (quantity == phase_difference && grid.pol != Polarization::A) {
    std::ranges::fill(out, 0.0);
    return;
  }

  read_derivatives(props, code, props.thickness_derivs, out);
  // The step cannot be zero here, since `read_derivatives` has refused a grid without points.
  // `out` must hold whole rows.
  for (std::size_t first = 0; first < out.size(); first += grid.n_points) {
    const std::span row = out.subspan(first, grid.n_points);
    if (quantity == phase_difference) merge_polarisations(row, std::minus{});
    if (quantity == phase_over_ambient) {
      grid.add_to(row, [&](std::size_t b) { return ambient_phase_rate(props.spec, b); });
    }
  }
}

std::vector<double> spectral_deriv_partial(const KoraProps& props, SpectralChar code,
                                           std::size_t n_active) {
  const std::size_t n_layers = props.spec.n_layers();
  if (n_active == 0 || n_active > n_layers) {
    throw InvalidValue("n_active must be in [1, " + std::to_string(n_layers) + "], got " +
                       std::to_string(n_active));
  }
  std::vector<double> out = props.spec.grid.rows(n_active);
  get_spectral_deriv(props, code, out);
  return out;
}

}  // namespace quarzen::optical

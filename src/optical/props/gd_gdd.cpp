// Each matrix travels with its first two derivatives by k0, and the ordinary passes multiply those.
#include "optical/props/gd_gdd.hpp"

#include "optical/props/stack.hpp"

namespace quarzen::optical {
namespace {

// A phase slope by k0 in nm, divided by this, is a delay in ps. The second slope, in nm², takes
// the square and gives ps².
constexpr double speed_of_light = 299792.458;  // nm/ps

/// A value with its first and second derivative by k0.
template <class T>
struct Jet {
  T value, first, second;

  // The identity does not depend on k0, so both derivatives are zero.
  static Jet identity() { return {T::identity(), {}, {}}; }
};

/// The product rule.
template <class T>
Jet<T> operator*(const Jet<T>& a, const Jet<T>& b) {
  // The second derivative of a product holds a'b' twice. The factors keep their order throughout,
  // because matrices do not commute.
  const T cross = a.first * b.first;
  return {a.value * b.value, a.first * b.value + a.value * b.first,
          a.second * b.value + a.value * b.second + (cross + cross)};
}

template <class Number>
using MatrixJet = Jet<kernel::Mat2<Number>>;

template <class Number>
MatrixJet<Number> layer_jet(const kernel::Mat2<Number>& m, const kernel::Medium<Number>& film,
                            SimdReal4 d) {
  // The layer's phase is k0 times this path, so the path is the factor that each derivative by k0
  // brings out.
  const Number path = film.q * d;
  // The entries are sines and cosines of the phase, so deriving twice gives the matrix back with a
  // minus sign: cos(k0 * path) becomes -path² * cos(k0 * path).
  return {m, phase_derivative(m, film, path), scaled(m, -kernel::square(path))};
}

/// The derivative of `layer_jet` by the thickness.
template <class Number>
MatrixJet<Number> layer_jet_derivative(const kernel::Mat2<Number>& m,
                                       const kernel::Medium<Number>& film, SimdReal4 d,
                                       SimdReal4 k0) {
  const Number q2 = kernel::square(film.q);
  const auto turned = phase_derivative(m, film, film.q);
  // The matrix depends on k0 and d through q * k0 * d alone. Deriving by d gives `k0 * turned`.
  // The first k0-derivative, d * turned, has d both as a factor and in the phase, which gives two
  // terms, and so has the second, -q² * d² * m.
  return {scaled(turned, k0), turned + scaled(m, q2 * (-k0 * d)),
          scaled(m, q2 * (-2 * d)) + scaled(turned, q2 * (-k0 * d * d))};
}

/// The first two k0-derivatives of a phase, or of a phase's change.
struct PhaseSlopes {
  SimdReal4 first, second;

  PhaseSlopes operator-(const PhaseSlopes& other) const {
    return {first - other.first, second - other.second};
  }
};

/// The phase of one linear form of the total matrix: the amplitudes' denominator or a numerator.
///
/// Everything is taken relative to the form's value, so nothing overflows before the matrix does.
class FormPhase {
 public:
  FormPhase() = default;

  template <class Number>
  FormPhase(const SimdMatrix4& form, const MatrixJet<Number>& total)
      : relative_form_(scaled(form, scaled_inverse(weighted_sum(form, total.value)))),
        first_(weighted_sum(relative_form_, total.first)),
        second_(weighted_sum(relative_form_, total.second)) {}

  // The phase is the imaginary part of log f. With f'/f and f''/f at hand, its slopes are the
  // imaginary parts of f'/f and of f''/f - (f'/f)².
  PhaseSlopes slopes() const { return {first_.im, (second_ - square(first_)).im}; }

  /// How the slopes answer the `change` of the total, by the quotient rule.
  template <class Number>
  PhaseSlopes slopes_change(const MatrixJet<Number>& change) const {
    const SimdComplex4 value = weighted_sum(relative_form_, change.value);
    const SimdComplex4 first = weighted_sum(relative_form_, change.first) - value * first_;
    // This is the change of f''/f - (f'/f)². The square contributes twice f'/f times the change of
    // f'/f, which is `first`.
    const SimdComplex4 second =
        weighted_sum(relative_form_, change.second) - (first + first) * first_ - value * second_;
    return {first.im, second.im};
  }

 private:
  // This has to be declared before the other two, whose initialisers read it.
  SimdMatrix4 relative_form_;
  SimdComplex4 first_, second_;
};

/// The phases that make up those of t (minus the denominator's) and tau.
struct AmplitudePhases {
  FormPhase denominator, reflected;
};

void resize(GroupDelay& delay, std::size_t n_rows, const Grid& grid) {
  delay.gd.resize(checked_product(n_rows, grid.n_points));
  delay.gdd.resize(delay.gd.size());
}

void write(const PhaseSlopes& phase, const Grid& grid, std::size_t row, std::size_t b,
           GroupDelay& delay) {
  // Rows hold one value per point, and `unpack` adds the block's place within the row.
  const std::size_t first = row * grid.n_points;
  // Delay is minus the derivative of the phase by the angular frequency c * k0, so each order of
  // derivative brings one division by c.
  grid.unpack(phase.first / -speed_of_light, b, &delay.gd[first]);
  grid.unpack(phase.second / -(speed_of_light * speed_of_light), b, &delay.gdd[first]);
}

template <class Number>
TileArray<AmplitudePhases> write_delays(KoraProps& props, Tile tile,
                                        std::span<const MatrixJet<Number>> totals) {
  const Grid& grid = props.spec.grid;
  TileArray<AmplitudePhases> phases;
  for (std::size_t k = 0, b = tile.first; k < tile.size; ++k, ++b) {
    const auto forms = fresnel_forms(props.spec.media[b]);
    phases[k] = {{forms.denominator, totals[k]}, {forms.reflected, totals[k]}};
    // Each reflection amplitude is a numerator over this shared denominator, so its phase is a
    // difference. The numerator of t does not turn with k0, which leaves minus the denominator's
    // phase.
    const PhaseSlopes den = phases[k].denominator.slopes();
    write(PhaseSlopes{} - den, grid, 0, b, props.delay_t);
    write(phases[k].reflected.slopes() - den, grid, 0, b, props.delay_r);
    // This phase is not kept for the caller, since btau gets no thickness derivatives.
    write(FormPhase(forms.back_reflected, totals[k]).slopes() - den, grid, 0, b, props.delay_br);
  }
  return phases;
}

/// Supplies the layers of `stack` as jets.
template <class Number>
auto jets_of(const Stack<Number>& stack) {
  // The closure refers to `stack`, which has to outlive it.
  return [&stack](std::size_t j, Tile tile, MatrixJet<Number>* out) {
    TileArray<kernel::Mat2<Number>> matrices;
    stack(j, tile, matrices.data());
    // The films are cut to the tile, so that `k` counts matrices and films alike.
    const auto films = stack.films(j).subspan(tile.first);
    for (std::size_t k = 0; k < tile.size; ++k) {
      out[k] = layer_jet(matrices[k], films[k], stack.layers[j].thickness);
    }
  };
}

template <class Number>
void delays_only(KoraProps& props, const Stack<Number>& stack) {
  multiply_tiles<MatrixJet<Number>>(
      props.spec.grid, stack.size(), jets_of(stack),
      [&](Tile tile, auto totals) { write_delays(props, tile, totals); });
}

template <class Number>
void compute_gd_gdd_with_derivs(KoraProps& props, const Stack<Number>& stack) {
  const Spec& spec = props.spec;
  const SweepSpace<MatrixJet<Number>> space(stack.size());
  resize(props.delay_derivs_t, stack.size(), spec.grid);
  resize(props.delay_derivs_r, stack.size(), spec.grid);
  spec.grid.for_each_tile([&](Tile tile) {
    const auto sweep = space.ascend(tile, jets_of(stack));
    // The phases are kept for the descent, where they turn a change of the total matrix into a
    // change of the slopes.
    const auto phases = write_delays(props, tile, sweep.total());
    sweep.descend([&](std::size_t j, const auto& around) {
      // `j`, `around` and `films` are copied, because the closure is returned and outlives them.
      // `films` covers the whole grid here and is indexed by `b`, not `k`.
      return [&, j, around, films = stack.films(j)](std::size_t k) {
        const std::size_t b = tile.first + k;
        // Only this layer's factor is replaced by its derivative. Its plain matrix is taken from
        // the jet that the ascent has already built.
        const auto change = around.total_change(
            k, layer_jet_derivative(around.matrix[k].value, films[b], stack.layers[j].thickness,
                                    spec.waves[b].k0));
        const PhaseSlopes den = phases[k].denominator.slopes_change(change);
        write(PhaseSlopes{} - den, spec.grid, j, b, props.delay_derivs_t);
        write(phases[k].reflected.slopes_change(change) - den, spec.grid, j, b,
              props.delay_derivs_r);
      };
    });
  });
}

}  // namespace

void compute_gd_gdd(KoraProps& props, bool calc_derivatives) {
  // The derivative lists are sized only when they are asked for, and otherwise stay as they were.
  for (GroupDelay* delay : {&props.delay_t, &props.delay_r, &props.delay_br}) {
    resize(*delay, 1, props.spec.grid);
  }
  with_stack(props, homogeneous_layer_of, [&](const auto& stack) {
    calc_derivatives ? compute_gd_gdd_with_derivs(props, stack) : delays_only(props, stack);
  });
}

}  // namespace quarzen::optical

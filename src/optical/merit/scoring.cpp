// Weighting and adding up the terms. Each computation is written once, for every kind of target.
#include "optical/merit/scoring.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>

#include "optical/merit/terms.hpp"
#include "support/fault.hpp"

namespace quarzen::optical {
namespace {

using enum TargetKind;

// This order fixes the order of the rows in the residual vector and the Jacobian.
constexpr std::array all_kinds{conventional, integral, color, stress};
constexpr std::array spectral_kinds{conventional, integral, color};

// The enumerator serves as the array index, so the entries here and in `n_targets` must stay in
// the order of `TargetKind`.
double kind_weight(const MeritEvaluator& evaluator, TargetKind kind) {
  return std::array{evaluator.weight_conventional, evaluator.weight_integral,
                    evaluator.weight_color, evaluator.weight_stress}[static_cast<int>(kind)];
}

std::size_t n_targets(const MeritEvaluator& evaluator, TargetKind kind) {
  return std::array{evaluator.conventional_targets.size(), evaluator.integral_targets.size(),
                    evaluator.color_targets.size(),
                    evaluator.stress_targets.size()}[static_cast<int>(kind)];
}

// A NaN weight fails the comparison too, so it leaves its kind out just as zero or a negative
// weight does.
bool counts_in_merit(const MeritEvaluator& evaluator, TargetKind kind) {
  return n_targets(evaluator, kind) > 0 && kind_weight(evaluator, kind) > 0;
}

/// What a term stands for within its kind.
struct Share {
  std::size_t n_residuals;
  double weight;  ///< Of each squared residual.
};

/// Calls `visit(term, share)` for the targets of one kind, in their order.
template <class Visit>
void for_each_term(const MeritEvaluator& evaluator, TargetKind kind, const DesignData& design,
                   const Visit& visit) {
  const auto spectrum = [&](const auto& target) {
    return find_array(design.spectra, target.spechar_id);
  };
  // Dividing by the number of targets makes the sum over the kind a mean: merit weights 1 and 3
  // become shares 0.5 and 1.5. It runs only inside a loop over those targets, so the divisor is at
  // least 1.
  const auto single = [&](const auto& target) {
    return Share{1, target.merit_weight / n_targets(evaluator, kind)};
  };
  switch (kind) {
    case conventional:
      for (const ConventionalTarget& target : evaluator.conventional_targets) {
        const std::size_t n = n_points(target);
        // The weight is spread over the target's own points, even if the spectrum is shorter:
        // weight 2 over 4 points gives 0.5 each. The lower limit of 1 avoids dividing by zero for
        // a target without points.
        visit(ConventionalTerm{target, spectrum(target)},
              Share{n, target.weight / std::max<std::size_t>(n, 1)});
      }
      break;
    case integral:
      for (const IntegralTarget& target : evaluator.integral_targets) {
        visit(IntegralTerm{target, spectrum(target)}, single(target));
      }
      break;
    case color:
      // The index counts targets by position, which is the key of the polygon map, so it must
      // advance for targets that have no polygon as well.
      for (std::size_t index = 0; const ColorTarget& target : evaluator.color_targets) {
        const auto entry = evaluator.color_polygons.find(index++);
        const Polygon* polygon = entry == evaluator.color_polygons.end() ? nullptr : &entry->second;
        visit(ColorTerm{target, spectrum(target), polygon}, single(target));
      }
      break;
    case stress:
      for (const StressTarget& target : evaluator.stress_targets) {
        visit(StressTerm{target, design.thicknesses}, single(target));
      }
  }
}

/// The place of a term in the residual vector and in the Jacobian.
struct RowBlock {
  std::size_t first_row;
  std::size_t n_rows;
  double scale;  ///< Of its residuals and their derivatives.
};

/// Calls `visit(term, block)` for every target, in the order of the residuals.
template <class Visit>
void for_each_block(const MeritEvaluator& evaluator, const DesignData& design, const Visit& visit) {
  // Rows are counted across all kinds, including those whose weight is zero, so that the layout
  // depends on the targets alone.
  std::size_t row = 0;
  for (const TargetKind kind : all_kinds) {
    for_each_term(evaluator, kind, design, [&](const auto& term, Share share) {
      // The factor 2 makes half of a squared scaled residual equal to its part of MF². With kind
      // weight 2 and share 0.25 the scale is 1; a residual of 3 then gives 9 / 2 = 4.5, the same
      // as 2 * 0.25 * 9.
      const double scale = std::sqrt(2 * kind_weight(evaluator, kind) * share.weight);
      visit(term, RowBlock{row, share.n_residuals, scale});
      // Advances even if the visitor skipped the term, so a target without a spectrum keeps its
      // rows and later targets don't shift.
      row += share.n_residuals;
    });
  }
}

/// What one kind adds to MF², before its kind weight.
double sum_of_squares(const MeritEvaluator& evaluator, TargetKind kind, const DesignData& design) {
  double sum = 0;
  for_each_term(evaluator, kind, design, [&](const auto& term, Share share) {
    const auto deviations = term.deviations();
    // Leaves only the lambda: this target adds nothing and the loop goes on to the next one.
    if (!deviations) return;
    double squares = 0;
    for (std::size_t i = 0; i < deviations->size(); ++i) {
      const double residual = (*deviations)[i].residual;
      squares += residual * residual;
    }
    sum += share.weight * squares;
  });
  return sum;
}

/// Calls `use(deviations, derivatives)` if the term depends on any parameter.
template <class Term, class Use>
void linearize(const Term& term, Differentiated differentiated, const SpectraTable& derivs,
               std::size_t n_params, const Use& use) {
  // The reference keeps a returned vector alive until the end of the function, while the rows are
  // in use, and binds to a stress target's own list without copying it.
  const auto& source = term.derivatives(derivs, n_params, differentiated);
  const DerivativeRows derivatives(source);
  // Terms that depend on a spectrum give rows only when it is present, so `value()` has something
  // to return here. The rows must therefore be tested first.
  if (derivatives.n_rows() > 0) use(term.deviations().value(), derivatives);
}

// Looks through conventional, integral and then colour targets, and the first usable array
// decides: 12 derivatives for a target of 4 points mean 3 parameters. With stress targets alone,
// the evaluator's `n_params` is the answer.
std::size_t parameter_count(const MeritEvaluator& evaluator, const SpectraTable& derivs) {
  const auto first_row_count = [&](const auto& targets) -> std::optional<std::size_t> {
    for (const auto& target : targets) {
      const Strided<double>* flat = find_array(derivs, target.spechar_id);
      // Targets without points are passed over, as they can't tell the row length and would divide
      // by zero.
      if (flat && n_points(target) > 0) return flat->size() / n_points(target);
    }
    return std::nullopt;
  };
  if (const auto count = first_row_count(evaluator.conventional_targets)) return *count;
  if (const auto count = first_row_count(evaluator.integral_targets)) return *count;
  return first_row_count(evaluator.color_targets).value_or(evaluator.n_params);
}

/// The gradient of what `kinds` add to MF².
std::vector<double> gradient_of(const MeritEvaluator& evaluator, std::span<const TargetKind> kinds,
                                const DesignData& design, const SpectraTable& derivs,
                                std::size_t n_params) {
  // The gradient starts at zero because terms add to it. `pulls` is shared by the terms to reuse
  // its storage.
  std::vector<double> gradient(n_params), pulls;
  for (const TargetKind kind : kinds) {
    // The same test as in `compute_merit`, so that the gradient belongs to the value computed
    // there.
    if (!counts_in_merit(evaluator, kind)) continue;
    for_each_term(evaluator, kind, design, [&](const auto& term, Share share) {
      // A pull is the derivative of half a square, hence the 2. With kind weight 1, share 0.5,
      // residual 3 and tolerance 2, the factor is 1 and the pull 3 * 0.5 = 1.5, which is the
      // derivative of 0.5 * r².
      const double factor = 2 * kind_weight(evaluator, kind) * share.weight;
      const auto add = [&](const auto& deviations, const DerivativeRows& rows) {
        pulls.resize(deviations.size());
        // Deviations of a conventional target are computed at each read, so they are stored once
        // here instead of being recomputed for every parameter.
        for (std::size_t i = 0; i < pulls.size(); ++i) pulls[i] = deviations[i].pull;
        // A term may have fewer rows than there are parameters, such as a stress target with few
        // layers; the remaining entries are left as they are.
        for (std::size_t k = 0; k < rows.n_rows(); ++k) {
          gradient[k] += factor * weighted_sum(pulls, rows[k]);
        }
      };
      linearize(term, Differentiated::squares, derivs, n_params, add);
    });
  }
  return gradient;
}

/// Writes a row of `n_params` entries for each deviation, which transposes `derivatives`.
template <class Deviations>
void write_jacobian_rows(const Deviations& deviations, const DerivativeRows& derivatives,
                         double scale, std::size_t n_params, double* out) {
  // A cache line of points at a time: walking down one column would evict each line before its
  // next use whenever the number of points is near a power of two.
  std::array<double, 8> factors;
  // With 20 points the blocks hold 8, 8 and 4.
  for (std::size_t first = 0; first < deviations.size(); first += factors.size()) {
    const std::size_t count = std::min(factors.size(), deviations.size() - first);
    // The slope is zero where the qualifier is content, which makes that point's whole row zero.
    for (std::size_t i = 0; i < count; ++i) factors[i] = scale * deviations[first + i].slope;
    for (std::size_t k = 0; k < derivatives.n_rows(); ++k) {
      const Strided<double> points = derivatives[k];
      for (std::size_t i = 0; i < count; ++i) {
        // Input rows are parameters, output rows are points: with 3 parameters, point 2 and
        // parameter 1 land at 2 * 3 + 1 = 7.
        out[(first + i) * n_params + k] = factors[i] * points[first + i];
      }
    }
  }
}

}  // namespace

double compute_merit(const MeritEvaluator& evaluator, const DesignData& design) {
  double total = 0;
  for (const TargetKind kind : all_kinds) {
    if (!counts_in_merit(evaluator, kind)) continue;
    total += kind_weight(evaluator, kind) * sum_of_squares(evaluator, kind, design);
  }
  // The root is taken once, over the sum of all kinds, so the results of `partial_merit` combine
  // by their squares and not by adding.
  return std::sqrt(total);
}

// Kinds with a weight of zero or less aren't skipped here: a negative applied weight with any miss
// puts a negative number under the root and gives NaN.
double partial_merit(const MeritEvaluator& evaluator, TargetKind kind, const DesignData& design,
                     bool apply_weight) {
  if (n_targets(evaluator, kind) == 0) return 0;
  const double weight = apply_weight ? kind_weight(evaluator, kind) : 1;
  return std::sqrt(weight * sum_of_squares(evaluator, kind, design));
}

std::vector<double> compute_residuals(const MeritEvaluator& evaluator, const DesignData& design) {
  // Starts at zero, which is what the rows of a target without a spectrum keep.
  std::vector<double> residuals(evaluator.n_residuals());
  for_each_block(evaluator, design, [&](const auto& term, RowBlock block) {
    const auto deviations = term.deviations();
    if (!deviations) return;
    // A spectrum shorter than its conventional target is a fault here, although `compute_merit`
    // accepts it, because every reserved row has to be filled.
    require_at_least(deviations->size(), block.n_rows);
    for (std::size_t i = 0; i < block.n_rows; ++i) {
      residuals[block.first_row + i] = block.scale * (*deviations)[i].residual;
    }
  });
  return residuals;
}

std::vector<double> compute_gradient(const MeritEvaluator& evaluator, const DesignData& design,
                                     const SpectraTable& derivs) {
  return gradient_of(evaluator, all_kinds, design, derivs, parameter_count(evaluator, derivs));
}

std::vector<double> compute_jacobian(const MeritEvaluator& evaluator, const DesignData& design,
                                     const SpectraTable& derivs) {
  const std::size_t n_params = parameter_count(evaluator, derivs);
  // Entries start at zero and stay so for terms without derivatives and for parameters that a term
  // has no row for.
  std::vector<double> jacobian(checked_product(evaluator.n_residuals(), n_params));
  for_each_block(evaluator, design, [&](const auto& term, RowBlock block) {
    const auto write = [&](const auto& deviations, const DerivativeRows& rows) {
      write_jacobian_rows(deviations, rows, block.scale, n_params,
                          &jacobian[block.first_row * n_params]);
    };
    // Asks for the slope of the residuals themselves, which can be nonzero where a residual is
    // zero; the gradient asks for that of the squares.
    linearize(term, Differentiated::residuals, derivs, n_params, write);
  });
  return jacobian;
}

std::vector<double> compute_needle_sensitivity(const MeritEvaluator& evaluator,
                                               const SpectraTable& spectra,
                                               const SpectraTable& v_spechars,
                                               std::size_t n_positions) {
  // The positions play the part of the parameters, so each array of `v_spechars` holds one row of
  // points per position. The thicknesses can be empty because only stress terms read them, and
  // `spectral_kinds` leaves those out.
  return gradient_of(evaluator, spectral_kinds, {spectra, {}}, v_spechars, n_positions);
}

}  // namespace quarzen::optical

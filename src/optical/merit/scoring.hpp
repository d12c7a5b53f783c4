// The merit function MF of a design, its residuals, and the derivatives of both.
//
// Each kind of target adds its kind weight times a sum to MF². For conventional targets that sum is
// of each target's weight times the mean square of its residuals; for the other kinds it is the
// mean over the targets of weight times squared residual. A target whose spectrum is absent adds
// nothing, but counts in that mean.
//
// Lengths that contradict each other are a fault. Nothing here changes the evaluator.
#pragma once

#include <cstddef>
#include <vector>

#include "optical/merit/design_data.hpp"
#include "optical/merit/evaluator.hpp"

namespace quarzen::optical {

enum class TargetKind { conventional, integral, color, stress };

/// MF. A kind whose weight is not positive is left out. A spectrum may be shorter than its
/// conventional target, whose other points then count as met.
double compute_merit(const MeritEvaluator& evaluator, const DesignData& design);

/// MF of one kind alone, with its kind weight (of any sign) or with 1.
double partial_merit(const MeritEvaluator& evaluator, TargetKind kind, const DesignData& design,
                     bool apply_weight);

/// Kind by kind and target by target, scaled so that half their squared norm is MF². No kind is
/// left out: a negative weight gives NaN.
std::vector<double> compute_residuals(const MeritEvaluator& evaluator, const DesignData& design);

// An array of `derivs` holds one row of points for each parameter. The number of parameters is the
// row count of the first such array that a target uses, or else the evaluator's `n_params`.

/// The gradient of MF², not of MF.
std::vector<double> compute_gradient(const MeritEvaluator& evaluator, const DesignData& design,
                                     const SpectraTable& derivs);

/// The derivatives of `compute_residuals`: one row of parameters for each residual.
std::vector<double> compute_jacobian(const MeritEvaluator& evaluator, const DesignData& design,
                                     const SpectraTable& derivs);

/// The derivative of MF² with respect to the thickness of a needle at each position, from those of
/// the spectra. Stress targets take no part.
std::vector<double> compute_needle_sensitivity(const MeritEvaluator& evaluator,
                                               const SpectraTable& spectra,
                                               const SpectraTable& v_spechars,
                                               std::size_t n_positions);

}  // namespace quarzen::optical

// A target applied to a design: one term of the merit function.
//
// The four kinds of term answer the same two questions, and scoring.cpp asks no others:
//
//   deviations()      how far each of the target's values is off; nothing without a spectrum
//   derivatives(...)  how those values change with each of at most `n_params` parameters; no rows
//                     unless `derivs` and the design both have the target's code, nor where the
//                     differentiated quantity has no slope
//
// Both check every length that they rely on. A term refers to its target and to the design.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "optical/merit/design_data.hpp"
#include "optical/merit/deviation.hpp"
#include "optical/merit/targets.hpp"

namespace quarzen::optical {

/// The deviations of the points that both the target and its spectrum have, computed as read.
class PointDeviations {
 public:
  PointDeviations(const ConventionalTarget& target, const Strided<double>& spectrum);

  std::size_t size() const { return size_; }

  Deviation operator[](std::size_t i) const {
    return deviation(spectrum_[i], target_.target_values[i], target_.target_values2[i],
                     target_.tolerances[i], target_.qualifiers[i]);
  }

 private:
  const ConventionalTarget& target_;
  Strided<double> spectrum_;
  std::size_t size_;
};

/// The deviations of a target that has one value.
using SingleDeviation = std::array<Deviation, 1>;

struct ConventionalTerm {
  const ConventionalTarget& target;
  const Strided<double>* spectrum;  ///< Null if absent, here and below.

  std::optional<PointDeviations> deviations() const;
  DerivativeRows derivatives(const SpectraTable& derivs, std::size_t n_params,
                             Differentiated differentiated) const;
};

struct IntegralTerm {
  const IntegralTarget& target;
  const Strided<double>* spectrum;

  std::optional<SingleDeviation> deviations() const;
  std::vector<double> derivatives(const SpectraTable& derivs, std::size_t n_params,
                                  Differentiated differentiated) const;
};

struct ColorTerm {
  const ColorTarget& target;
  const Strided<double>* spectrum;
  const Polygon* polygon;

  /// Without a spectrum the residual is zero rather than missing.
  std::optional<SingleDeviation> deviations() const;
  std::vector<double> derivatives(const SpectraTable& derivs, std::size_t n_params,
                                  Differentiated differentiated) const;
};

/// Needs neither a spectrum nor its derivatives.
struct StressTerm {
  const StressTarget& target;
  std::span<const double> thicknesses;

  std::optional<SingleDeviation> deviations() const;
  const std::vector<double>& derivatives(const SpectraTable&, std::size_t n_params,
                                         Differentiated) const;
};

/// The length of the spectrum that a target was made for, and so of a row of its derivatives.
inline std::size_t n_points(const ConventionalTarget& target) {
  return target.target_values.size();
}
inline std::size_t n_points(const IntegralTarget& target) { return target.weights.size(); }
inline std::size_t n_points(const ColorTarget& target) { return target.xyz_weights.size() / 3; }

}  // namespace quarzen::optical

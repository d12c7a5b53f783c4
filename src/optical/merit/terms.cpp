// The value of each kind of target, and its derivatives by the chain rule.
#include "optical/merit/terms.hpp"

#include <algorithm>

#include "optical/merit/color_target.hpp"
#include "support/fault.hpp"

namespace quarzen::optical {
namespace {

/// The derivatives of a term's spectrum; nothing unless both they and the spectrum are there.
template <class Term>
std::optional<DerivativeRows> spectrum_derivatives(const Term& term, const SpectraTable& derivs) {
  const Strided<double>* flat = find_array(derivs, term.target.spechar_id);
  if (!term.spectrum || !flat) return std::nullopt;
  return DerivativeRows(*flat, n_points(term.target));
}

template <class Target>
SingleDeviation single_deviation(double value, const Target& target) {
  return {deviation(value, target.target_value, target.target_value2, target.tolerance,
                    target.qualifier)};
}

/// The weights of X, Y and Z.
std::array<std::span<const double>, 3> weight_rows(const ColorTarget& target) {
  const std::span<const double> weights = target.xyz_weights;
  const std::size_t n = n_points(target);
  return {weights.subspan(0, n), weights.subspan(n, n), weights.subspan(2 * n, n)};
}

/// An empty spectrum is black; any other must be as long as a row of weights.
color::XyzTriple tristimulus(const ColorTarget& target, const Strided<double>& spectrum) {
  if (spectrum.size() == 0) return {};
  require_at_least(target.xyz_weights.size(), checked_product(spectrum.size(), 3));
  require_length(spectrum.size(), n_points(target));
  const auto [x, y, z] = weight_rows(target);
  return {weighted_sum(x, spectrum), weighted_sum(y, spectrum), weighted_sum(z, spectrum)};
}

}  // namespace

PointDeviations::PointDeviations(const ConventionalTarget& target, const Strided<double>& spectrum)
    : target_(target), spectrum_(spectrum), size_(std::min(n_points(target), spectrum.size())) {
  require_at_least(target.target_values2.size(), size_);
  require_at_least(target.tolerances.size(), size_);
  require_at_least(target.qualifiers.size(), size_);
}

std::optional<PointDeviations> ConventionalTerm::deviations() const {
  if (!spectrum) return std::nullopt;
  return PointDeviations(target, *spectrum);
}

DerivativeRows ConventionalTerm::derivatives(const SpectraTable& derivs, std::size_t n_params,
                                             Differentiated differentiated) const {
  const std::optional<DerivativeRows> rows = spectrum_derivatives(*this, derivs);
  if (!rows) return {};
  // The gradient takes every point's miss before it looks for rows; the Jacobian only to fill them.
  if (differentiated == Differentiated::residuals && rows->n_rows() == 0) return {};
  require_at_least(spectrum->size(), n_points(target));
  require_at_least(n_params, rows->n_rows());
  return *rows;
}

std::optional<SingleDeviation> IntegralTerm::deviations() const {
  if (!spectrum) return std::nullopt;
  return single_deviation(weighted_sum(target.weights, *spectrum), target);
}

std::vector<double> IntegralTerm::derivatives(const SpectraTable& derivs, std::size_t n_params,
                                              Differentiated) const {
  const std::optional<DerivativeRows> rows = spectrum_derivatives(*this, derivs);
  if (!rows) return {};
  require_at_least(n_params, rows->n_rows());
  return weighted_sums(target.weights, *rows, rows->n_rows());
}

std::optional<SingleDeviation> ColorTerm::deviations() const {
  if (!spectrum) return SingleDeviation{};
  return SingleDeviation{color_deviation(target, polygon, tristimulus(target, *spectrum))};
}

std::vector<double> ColorTerm::derivatives(const SpectraTable& derivs, std::size_t n_params,
                                           Differentiated differentiated) const {
  const std::optional<DerivativeRows> rows = spectrum_derivatives(*this, derivs);
  if (!rows) return {};
  const color::XyzTriple xyz = tristimulus(target, *spectrum);
  const auto gradient = color_residual_gradient(target, polygon, xyz, differentiated);
  if (!gradient) return {};
  require_at_least(rows->n_rows(), n_params);

  // Going from X, Y and Z back to the points first takes one pass over the derivatives, not three.
  const auto [by_x, by_y, by_z] = *gradient;
  const auto [x, y, z] = weight_rows(target);
  std::vector<double> by_point(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) by_point[i] = by_x * x[i] + by_y * y[i] + by_z * z[i];
  return weighted_sums(by_point, *rows, n_params);
}

std::optional<SingleDeviation> StressTerm::deviations() const {
  return single_deviation(weighted_sum(target.layer_factors, thicknesses), target);
}

const std::vector<double>& StressTerm::derivatives(const SpectraTable&, std::size_t n_params,
                                                   Differentiated) const {
  require_at_least(n_params, target.layer_factors.size());
  return target.layer_factors;
}

}  // namespace quarzen::optical

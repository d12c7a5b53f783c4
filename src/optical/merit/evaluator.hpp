// The set of targets that designs are scored against, and how it is built up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "optical/merit/targets.hpp"

namespace quarzen::optical {

/// Holds no design: the computations of scoring.hpp are handed spectra and thicknesses.
/// An adder that fails leaves the evaluator as it was.
struct MeritEvaluator {
  std::uint64_t n_wavelengths = 0;  ///< Only stored.
  std::uint64_t n_params = 0;       ///< The length of a gradient, if no derivative array tells it.

  std::vector<ConventionalTarget> conventional_targets;
  std::vector<IntegralTarget> integral_targets;
  std::vector<ColorTarget> color_targets;
  /// By position in `color_targets`; there need not be a target at that position.
  std::map<std::uint64_t, Polygon> color_polygons;
  std::vector<StressTarget> stress_targets;

  double weight_conventional = 1;
  double weight_integral = 1;
  double weight_color = 1;
  double weight_stress = 1;

  /// The codes of the spectra that the targets need, each once, in the order of first use.
  std::vector<std::uint32_t> spechar_ids;

  /// `InvalidValue` unless the target's four lists are equally long.
  void add_conventional_target(ConventionalTarget target);
  void add_integral_target(IntegralTarget target);
  void add_color_target(ColorTarget target);
  void add_stress_target(StressTarget target);

  /// Replaces any polygon that is stored under the same index.
  void add_color_polygon(std::uint64_t target_index, Polygon polygon);

  void set_weights(double conventional, double integral, double color, double stress);

  /// Drops the targets and polygons; the sizes and the weights stay.
  void clear();

  /// One for each point of a conventional target, and one for every other target.
  std::size_t n_residuals() const;
};

/// An unknown code gives `None`.
Qualifier qualifier_from_code(std::uint8_t code);
std::vector<Qualifier> qualifiers_from_codes(std::span<const std::uint8_t> codes);

/// An unknown code gives `Blank`.
ColorQualifier color_qualifier_from_code(std::uint8_t code);

/// `InvalidValue` for an unknown code.
ColorSpace color_space_from_code(std::uint8_t code);

}  // namespace quarzen::optical

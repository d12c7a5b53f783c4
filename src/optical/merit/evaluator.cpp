// Building up and emptying an evaluator.
#include "optical/merit/evaluator.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "support/fault.hpp"

namespace quarzen::optical {
namespace {

/// Appends a target that needs a spectrum, and registers that spectrum's code.
template <class Target>
void append(Target target, std::vector<Target>& targets, std::vector<std::uint32_t>& codes) {
  // Read before the target is moved from two lines below.
  const std::uint32_t code = target.spechar_id;
  codes.reserve(codes.size() + 1);  // Nothing may fail once the target is in.
  targets.push_back(std::move(target));
  // Codes 7, 2, 7 leave {7, 2}: the second 7 is found and not added again. The room reserved above
  // means that this push cannot reallocate.
  if (std::ranges::find(codes, code) == codes.end()) codes.push_back(code);
}

}  // namespace

// The lengths are compared before anything is stored, so a refused target leaves no trace. Four
// empty lists pass; such a target has no residuals, but its code is still registered.
void MeritEvaluator::add_conventional_target(ConventionalTarget target) {
  const std::size_t n = target.target_values.size(), n_bounds = target.target_values2.size(),
                    n_tolerances = target.tolerances.size(),
                    n_qualifiers = target.qualifiers.size();
  if (n_bounds != n || n_tolerances != n || n_qualifiers != n) {
    using std::to_string;
    throw InvalidValue("All arrays must have the same length (got " + to_string(n) + ", " +
                       to_string(n_bounds) + ", " + to_string(n_tolerances) + ", " +
                       to_string(n_qualifiers) + ")");
  }
  append(std::move(target), conventional_targets, spechar_ids);
}

void MeritEvaluator::add_integral_target(IntegralTarget target) {
  append(std::move(target), integral_targets, spechar_ids);
}

void MeritEvaluator::add_color_target(ColorTarget target) {
  append(std::move(target), color_targets, spechar_ids);
}

// Stress needs no spectrum, so no code is registered and `append` is bypassed.
void MeritEvaluator::add_stress_target(StressTarget target) {
  stress_targets.push_back(std::move(target));
}

void MeritEvaluator::add_color_polygon(std::uint64_t target_index, Polygon polygon) {
  color_polygons.insert_or_assign(target_index, std::move(polygon));
}

void MeritEvaluator::set_weights(double conventional, double integral, double color,
                                 double stress) {
  weight_conventional = conventional;
  weight_integral = integral;
  weight_color = color;
  weight_stress = stress;
}

// Polygons must go with the colour targets: they are keyed by position, so one left behind would
// attach itself to whichever target next took that position.
void MeritEvaluator::clear() {
  conventional_targets.clear();
  integral_targets.clear();
  color_targets.clear();
  color_polygons.clear();
  stress_targets.clear();
  spechar_ids.clear();
}

// Must agree with the `Share` counts in scoring.cpp, which index a vector of this size.
// Conventional targets of 3 and 5 points plus one integral and one stress target give 10.
std::size_t MeritEvaluator::n_residuals() const {
  std::size_t count = integral_targets.size() + color_targets.size() + stress_targets.size();
  for (const ConventionalTarget& target : conventional_targets)
    count += target.target_values.size();
  return count;
}

// Code 3 is the last known one and gives `Range`; 4 and above give `None`.
Qualifier qualifier_from_code(std::uint8_t code) {
  return code < n_codes<Qualifier> ? Qualifier{code} : Qualifier::None;
}

std::vector<Qualifier> qualifiers_from_codes(std::span<const std::uint8_t> codes) {
  std::vector<Qualifier> qualifiers(codes.size());
  std::ranges::transform(codes, qualifiers.begin(), qualifier_from_code);
  return qualifiers;
}

ColorQualifier color_qualifier_from_code(std::uint8_t code) {
  return code < n_codes<ColorQualifier> ? ColorQualifier{code} : ColorQualifier::Blank;
}

// Unlike the qualifiers, a colour space has no fallback: 8 gives `HunterLab`, 9 throws.
ColorSpace color_space_from_code(std::uint8_t code) {
  if (code < n_codes<ColorSpace>) return ColorSpace{code};
  throw InvalidValue("Invalid color space: " + std::to_string(code));
}

}  // namespace quarzen::optical

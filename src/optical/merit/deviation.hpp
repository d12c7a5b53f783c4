// How far one value misses its target: the meaning of the qualifiers, for values and slopes alike.
#pragma once

#include <optional>

#include "optical/merit/targets.hpp"

namespace quarzen::optical {

/// What is differentiated: each residual, or the squares of the residuals, which have no slope
/// where a residual is zero.
enum class Differentiated { residuals, squares };

struct Deviation {
  double residual = 0;             ///< The miss in units of the tolerance.
  double slope = 0;                ///< The derivative of the residual with respect to the value.
  double pull = residual * slope;  ///< The same derivative of half its square.
};

/// The signed miss, or nothing where the qualifier is content. Only `None` takes NaN for a miss.
inline std::optional<double> miss(double value, double target, double target2,
                                  Qualifier qualifier) {
  using enum Qualifier;
  const bool bounded_below = qualifier == Above || qualifier == Range;
  if (qualifier == None || (bounded_below && value < target)) return value - target;
  if (qualifier == Below && value > target) return value - target;
  if (qualifier == Range && value > target2) return value - target2;
  return std::nullopt;
}

inline Deviation deviation(double value, double target, double target2, double tolerance,
                           Qualifier qualifier) {
  const std::optional<double> missed = miss(value, target, target2, qualifier);
  return {.residual = missed.value_or(0) / tolerance, .slope = (missed ? 1 : 0) / tolerance};
}

}  // namespace quarzen::optical

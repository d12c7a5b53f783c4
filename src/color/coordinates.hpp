// The tuples in which colours travel, and the plane geometry of hue and chroma.
//
// Callers address components by index, so a colour is a plain array; its alias gives the order.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>

#include "support/fault.hpp"

namespace quarzen::color {

using Pair = std::array<double, 2>;
using Triple = std::array<double, 3>;

using XyPair = Pair;       ///< Chromaticity x, y.
using XyzTriple = Triple;  ///< X, Y, Z: a sample on the 0-100 scale, or a white with Y = 1.
using LabTriple = Triple;  ///< L*, a*, b*.
using LuvTriple = Triple;  ///< L*, u*, v*.

/// The first `N` of `values`; a fault if there are fewer.
template <std::size_t N>
std::array<double, N> leading(std::span<const double> values) {
  require_at_least(values.size(), N);
  std::array<double, N> head;
  std::copy_n(values.begin(), N, head.begin());
  return head;
}

/// A sum, ratio or lightness below this counts as black, whose coordinates are all zero.
inline constexpr double negligible = 1e-10;

inline constexpr double degrees_per_radian = 57.29577951308232;
inline constexpr double radians_per_degree = 0.017453292519943295;

constexpr double square(double x) { return x * x; }
constexpr double cube(double x) { return x * (x * x); }

constexpr Triple scaled(const Triple& triple, double factor) {
  return {triple[0] * factor, triple[1] * factor, triple[2] * factor};
}

inline double distance(const Pair& a, const Pair& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1]);
}

/// A unit vector in a colour plane.
struct Direction {
  double cos, sin;

  explicit Direction(double radians) : cos(std::cos(radians)), sin(std::sin(radians)) {}
};

/// The length of an opponent pair such as (a*, b*).
inline double chroma(double p, double q) { return std::sqrt(p * p + q * q); }

/// The direction of an opponent pair in degrees, 0 to 360.
inline double hue_angle(double p, double q) {
  const double hue = std::atan2(q, p) * degrees_per_radian;
  return hue < 0 ? hue + 360 : hue;
}

}  // namespace quarzen::color

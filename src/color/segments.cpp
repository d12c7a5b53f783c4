// Side tests after Shewchuk, Adaptive Precision Floating-Point Arithmetic and Fast Robust Geometric
// Predicates (1997): plain arithmetic where its error bound settles the sign, else exact sums.
#include "color/segments.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>

namespace quarzen::color {
namespace {

/// A sum of up to six products without rounding, as parts that do not overlap, smallest first.
class ExactSum {
 public:
  void add_product(double a, double b) {
    const double product = a * b;
    add(std::fma(a, b, -product));
    add(product);
  }

  /// The largest part, which has the sign of the whole.
  double leading_part() const {
    const auto part = std::find_if(parts_.rbegin(), parts_.rend(), [](double x) { return x != 0; });
    return part == parts_.rend() ? 0 : *part;
  }

 private:
  void add(double carry) {
    for (double& part : std::span(parts_).first(size_)) {
      // Knuth's two-sum leaves in `part` what the rounding of `sum` lost.
      const double sum = carry + part, taken = sum - carry;
      part = (carry - (sum - taken)) + (part - taken);
      carry = sum;
    }
    parts_[size_++] = carry;
  }

  std::array<double, 12> parts_{};
  std::size_t size_ = 0;
};

double exact_orientation(const Pair& a, const Pair& b, const Pair& c) {
  ExactSum determinant;
  for (const auto& [p, q] : {Segment{a, b}, Segment{b, c}, Segment{c, a}}) {
    determinant.add_product(p[0], q[1]);
    determinant.add_product(-p[1], q[0]);
  }
  return determinant.leading_part();
}

/// The range of one coordinate that two segments have in common; empty if `low > high`.
struct Range {
  double low, high;
};

Range common_range(const Segment& first, const Segment& second, std::size_t axis) {
  const auto [low1, high1] = std::minmax(first.start[axis], first.end[axis]);
  const auto [low2, high2] = std::minmax(second.start[axis], second.end[axis]);
  return {std::max(low1, low2), std::min(high1, high2)};
}

/// Where the two ends of a segment lie with respect to a line.
struct Sides {
  double start, end;

  Sides(const Segment& line, const Segment& segment)
      : start(orientation(line, segment.start)), end(orientation(line, segment.end)) {}

  bool reach_the_line() const {
    return std::isfinite(start - end) && std::min(start, end) <= 0 && std::max(start, end) >= 0;
  }
};

}  // namespace

double orientation(const Segment& line, const Pair& point) {
  constexpr double error_bound = (3 + 16 * 0x1p-53) * 0x1p-53;
  const double left = (line.start[0] - point[0]) * (line.end[1] - point[1]);
  const double right = (line.start[1] - point[1]) * (line.end[0] - point[0]);
  if (std::abs(left - right) > error_bound * (std::abs(left) + std::abs(right))) [[likely]]
    return left - right;
  return exact_orientation(line.start, line.end, point);
}

Intersection intersect(const Segment& first, const Segment& second) {
  const Range x = common_range(first, second, 0), y = common_range(first, second, 1);
  if (!(x.low <= x.high && y.low <= y.high)) return Disjoint{};
  const Sides of_second(first, second);
  if (!of_second.reach_the_line()) return Disjoint{};
  const Sides of_first(second, first);
  if (!of_first.reach_the_line()) return Disjoint{};

  if (of_first.start == 0 && of_first.end == 0 && of_second.start == 0 && of_second.end == 0) {
    if (x.low < x.high || y.low < y.high) return Overlap{};
    return Pair{x.low, y.low};
  }
  if (of_second.start == 0) return second.start;
  if (of_second.end == 0) return second.end;
  if (of_first.start == 0) return first.start;
  if (of_first.end == 0) return first.end;

  // Rounding could leave the boxes, notably the flat one of a horizontal or vertical segment.
  const double along = of_second.start / (of_second.start - of_second.end);
  return Pair{std::clamp(std::lerp(second.start[0], second.end[0], along), x.low, x.high),
              std::clamp(std::lerp(second.start[1], second.end[1], along), y.low, y.high)};
}

}  // namespace quarzen::color

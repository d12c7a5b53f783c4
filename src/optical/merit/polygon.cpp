// Centroids of polygons, as weighted means over their edges.
#include "optical/merit/polygon.hpp"

#include <cmath>
#include <cstddef>

namespace quarzen::optical {
namespace {

using color::distance, color::Pair;

/// Sums over the edges (a, b): of a weight, and of that weight times a + b.
struct EdgeSums {
  double weight = 0;
  Pair moment{};
};

/// Vertices are taken relative to the first, which keeps the digits of a small, distant polygon.
template <class Weight>
EdgeSums sum_over_edges(const Polygon& polygon, const Weight& weight_of) {
  const auto vertex = [&](std::size_t i) {
    const auto [x, y] = polygon[i % polygon.size()];
    return Pair{x - polygon[0][0], y - polygon[0][1]};
  };
  EdgeSums sums;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Pair a = vertex(i), b = vertex(i + 1);
    const double weight = weight_of(a, b);
    sums.weight += weight;
    for (const int axis : {0, 1}) sums.moment[axis] += (a[axis] + b[axis]) * weight;
  }
  return sums;
}

double twice_triangle_area(const Pair& a, const Pair& b) { return a[0] * b[1] - b[0] * a[1]; }

Pair centroid(const Polygon& polygon) {
  // The centre of a triangle (0, a, b) is (a + b) / 3, that of an edge (a + b) / 2.
  const auto mean = [&](const EdgeSums& sums, int n_corners) {
    const double divisor = n_corners * sums.weight;
    return Pair{polygon[0][0] + sums.moment[0] / divisor, polygon[0][1] + sums.moment[1] / divisor};
  };
  const EdgeSums area = sum_over_edges(polygon, twice_triangle_area);
  if (area.weight != 0) return mean(area, 3);
  const EdgeSums outline = sum_over_edges(polygon, distance);
  return outline.weight != 0 ? mean(outline, 2) : polygon[0];
}

}  // namespace

std::optional<double> polygon_distance(const Pair& point, const Polygon& polygon) {
  if (polygon.size() < 3) return std::nullopt;
  return distance(point, centroid(polygon));
}

}  // namespace quarzen::optical

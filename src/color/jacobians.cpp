// The conversions differentiated by hand.
#include "color/jacobians.hpp"

#include <cmath>
#include <optional>

#include "color/conversions.hpp"
#include "color/lightness.hpp"
#include "support/fault.hpp"

namespace quarzen::color {
namespace {

constexpr Gradient luminance_gradient{0, 1, 0};
// Compared with the square of the chroma, so the cutoff on the chroma itself is 1e-10.
constexpr double negligible_chroma_squared = 1e-20;

/// The gradient whose element for X, Y or Z is `partial(0)`, `partial(1)` or `partial(2)`.
template <class Partial>
Gradient gradient_of(const Partial& partial) {
  return {partial(0), partial(1), partial(2)};
}

struct PolarGradients {
  Gradient chroma, hue;
};

/// The chain rule from an opponent pair to its chroma and hue; nothing for a neutral colour.
std::optional<PolarGradients> polar_gradients(const Triple& color, const Jacobian<>& jacobian) {
  // Rows 1 and 2 must hold the opponent pair in both arguments, and both must come from the same
  // colour and white. Row 0, the lightness, is not used.
  const double p = color[1], q = color[2];
  const double chroma_squared = p * p + q * q;
  if (chroma_squared < negligible_chroma_squared) return std::nullopt;

  const auto chain = [&](double by_p, double by_q) {
    return gradient_of([&](int j) { return jacobian[1][j] * by_p + jacobian[2][j] * by_q; });
  };
  const double C = std::sqrt(chroma_squared), inverse = 1 / chroma_squared;
  // With C = √(p² + q²), dC = (p dp + q dq) / C and dh = (p dq - q dp) / C², turned into degrees.
  // For p = 3, q = 4 the chroma weights are 0.6 and 0.8, and the hue weights -0.16 and 0.12 before
  // the conversion to degrees.
  return PolarGradients{
      .chroma = chain(p / C, q / C),
      .hue = chain(degrees_per_radian * (inverse * -q), degrees_per_radian * (inverse * p))};
}

/// The gradient of x, y or z: of one component's share of X + Y + Z.
Gradient share_gradient(const XyzTriple& xyz, std::size_t component) {
  const double sum = xyz[0] + xyz[1] + xyz[2], share = xyz[component];
  if (sum < negligible) return {};
  // The quotient rule: the component itself also appears in the numerator, the other two only in
  // the sum. For (20, 30, 50) the gradient of x is (0.008, -0.002, -0.002).
  return gradient_of(
      [&](std::size_t j) { return (j == component ? sum - share : -share) / square(sum); });
}

Jacobian<> jacobian_yuv(const XyzTriple& xyz, Ucs scale) {
  const double X = xyz[0], Y = xyz[1], D = ucs_denominator(xyz);
  if (D < negligible) return {};
  const double k = v_factor(scale), D2 = D * D;
  // The quotient rule on u = 4X / D and v = kY / D, where D = X + 15Y + 3Z. The factors 60, 12, 15
  // and 3 come from the derivatives of D, so they must change with it.
  return {luminance_gradient,
          {4 * (D - X) / D2, -60 * X / D2, -12 * X / D2},
          {-k * Y / D2, k * (D - 15 * Y) / D2, -3 * k * Y / D2}};
}

Gradient jacobian_yuv_row(std::span<const double> xyz, Ucs scale, std::size_t row) {
  // Answered before `xyz` is touched, so this row works even on an empty span. The other rows need
  // all three elements, because D depends on each of them.
  if (row == 0) return luminance_gradient;
  return jacobian_yuv(leading<3>(xyz), scale)[row == 1 ? 1 : 2];
}

}  // namespace

Gradient jacobian_cielab_row(std::span<const double> xyz, std::span<const double> xyz_ref,
                             std::size_t row) {
  // The derivative of f(value / (100 · white)) by the value, hence the division by 100 · white.
  // The index checks sit in here so that a row faults only over elements it uses: row 0 needs
  // index 1 alone. For Y = 100 and a white of 1 the slope is 1/300, so dL* is about 0.387.
  const auto slope = [&](std::size_t i) {
    require_index(i, xyz.size());
    require_index(i, xyz_ref.size());
    return response_slope(ratio_to_white(xyz[i], xyz_ref[i])) / (xyz_ref[i] * 100);
  };
  switch (row) {
    case 0: return {0, 116 * slope(1), 0};
    case 1: return {500 * slope(0), -500 * slope(1), 0};
    default: return {0, 200 * slope(1), -200 * slope(2)};
  }
}

// Black needs no guard: below the knee the response is a straight line with the finite slope 1 /
// `toe::run`, about 7.79.
Jacobian<> jacobian_cielab(const XyzTriple& xyz, const XyzTriple& xyz_ref) {
  return {jacobian_cielab_row(xyz, xyz_ref, 0), jacobian_cielab_row(xyz, xyz_ref, 1),
          jacobian_cielab_row(xyz, xyz_ref, 2)};
}

Jacobian<> jacobian_cieluv(const XyzTriple& xyz, const XyzTriple& xyz_ref) {
  const double ratio = ratio_to_white(xyz[1], xyz_ref[1]);
  if (ucs_denominator(xyz) < negligible || ratio < negligible) return {};

  const double L = lightness(response(ratio));
  const double dL = 116 * response_slope(ratio) / (xyz_ref[1] * 100);
  // Differentiates 13 L (u′ - u′n), or the same in v′. L depends on Y alone, so only the middle
  // element gains the `dL` term; `from_white` is the distance from the white and `d` the gradient
  // of u′ or v′.
  const auto product_rule = [&](double from_white, const Gradient& d) {
    return Gradient{13 * L * d[0], 13 * (dL * from_white + d[1] * L), 13 * L * d[2]};
  };
  const auto [u, v] = xyz_to_uv(xyz, Ucs::cie1976);
  // The white is held constant, so its u′ and v′ enter only through the distance. Its scale of Y =
  // 1 does no harm beside 0-100, since a common factor cancels in both coordinates.
  const auto [un, vn] = xyz_to_uv(xyz_ref, Ucs::cie1976);
  const Jacobian<> yuv = jacobian_cieyuv1976(xyz);
  return {Gradient{0, dL, 0}, product_rule(u - un, yuv[1]), product_rule(v - vn, yuv[2])};
}

Jacobian<> jacobian_cielchab(const XyzTriple& xyz, const XyzTriple& xyz_ref) {
  const Jacobian<> lab = jacobian_cielab(xyz, xyz_ref);
  const auto polar = polar_gradients(xyz_to_lab(xyz, xyz_ref), lab);
  if (!polar) return {};
  return {polar->hue, lab[0], polar->chroma};
}

Jacobian<> jacobian_ciechsuv(const XyzTriple& xyz, const XyzTriple& xyz_ref) {
  const LuvTriple color = xyz_to_luv(xyz, xyz_ref);
  const Jacobian<> luv = jacobian_cieluv(xyz, xyz_ref);
  const auto polar = polar_gradients(color, luv);
  const double L = color[0], C = chroma(color[1], color[2]);
  // The last row divides by L², so a negligible L must leave here as well as a neutral colour.
  if (L < negligible || !polar) return {};
  // The last row is the quotient rule on s = C / L, with `luv[0]` as the gradient of L.
  return {polar->chroma, polar->hue,
          gradient_of([&](int j) { return (L * polar->chroma[j] - C * luv[0][j]) / (L * L); })};
}

Jacobian<> jacobian_hunterlab(const XyzTriple& xyz, const XyzTriple& xyz_n) {
  const auto [X, Y, Z] = xyz;
  const auto [Xn, Yn, Zn] = xyz_n;
  const double K = Y / Yn;
  // Must come before `N`, which divides by √K and would be infinite at K = 0.
  if (K < negligible) return {};

  const auto [Ka, Kb] = hunter_coefficients(xyz_n);
  const double dK = 1 / Yn;
  // `N` is K^-½ and `dN` its derivative by Y. For K = 0.25, N is 2 and dN is -4 / Yn.
  const double N = 1 / std::sqrt(K), dN = dK * -0.5 * std::pow(K, -1.5);
  // Differentiates L = 100 √K, a = Ka (X/Xn - K) N and b = Kb (K - Z/Zn) N. Y acts on a and b both
  // through K and through N, which gives their middle elements two terms.
  return {Gradient{0, 50 * N * dK, 0},
          {1 / Xn * Ka * N, Ka * ((X / Xn - K) * dN - dK * N), 0},
          {0, Kb * ((K - Z / Zn) * dN + dK * N), -1 / Zn * Kb * N}};
}

Jacobian<4> jacobian_chromaticities(const XyzTriple& xyz) {
  // `share_gradient` has the same guard, but without this one the row of Y would stay (0, 1, 0)
  // for black.
  if (xyz[0] + xyz[1] + xyz[2] < negligible) return {};
  const Gradient x = share_gradient(xyz, 0), y = share_gradient(xyz, 1);
  // Since x + y + z = 1, the gradient of z is minus the sum of the other two. For (20, 30, 50) its
  // first element is -(0.008 - 0.003) = -0.005.
  return {x, y, gradient_of([&](int j) { return -(x[j] + y[j]); }), luminance_gradient};
}

Gradient jacobian_chromaticities_row(std::span<const double> xyz, std::size_t row) {
  if (row == 3) return luminance_gradient;
  // Rows above 3 are folded onto z, which keeps the component index within range.
  return share_gradient(leading<3>(xyz), row < 2 ? row : 2);
}

Jacobian<> jacobian_cieyuv1960(const XyzTriple& xyz) { return jacobian_yuv(xyz, Ucs::cie1960); }

Jacobian<> jacobian_cieyuv1976(const XyzTriple& xyz) { return jacobian_yuv(xyz, Ucs::cie1976); }

Gradient jacobian_cieyuv1960_row(std::span<const double> xyz, std::size_t row) {
  return jacobian_yuv_row(xyz, Ucs::cie1960, row);
}

Gradient jacobian_cieyuv1976_row(std::span<const double> xyz, std::size_t row) {
  return jacobian_yuv_row(xyz, Ucs::cie1976, row);
}

}  // namespace quarzen::color

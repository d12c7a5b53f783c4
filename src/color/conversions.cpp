// The formulas of the colour spaces.
#include "color/conversions.hpp"

#include <cmath>

#include "color/lightness.hpp"

namespace quarzen::color {
namespace {

// Moves colours between XYZ and the chromaticity, CIELAB, CIELUV, polar and Hunter spaces by
// closed formulas that keep no state. The larger conversions chain the smaller ones: the polar
// forms go through the rectangular space and then reorder the result, and CIELUV returns to XYZ by
// way of u′, v′ and Y. Where a formula would divide by something close to zero for black, several
// methods test that quantity first and return zeros.
Triple xyz_to_yuv(const XyzTriple& xyz, Ucs scale) {
  if (ucs_denominator(xyz) < negligible) return {};
  const auto [u, v] = xyz_to_uv(xyz, scale);
  return {xyz[1], u, v};
}

}  // namespace

XyzTriple xy_to_xyz_ref_white(const XyPair& xy) { return xy_to_xyz(xy, 1); }

XyzTriple xy_to_xyz(const XyPair& xy, double Y) {
  const auto [x, y] = xy;
  // Dividing by y turns chromaticities into tristimulus values, since X + Y + Z = Y / y; a y of
  // zero gives infinities or NaN.
  return {x * Y / y, Y, (1 - x - y) * Y / y};
}

XyPair xyz_to_xy(const XyzTriple& xyz) {
  const auto [X, Y, Z] = xyz;
  return {X / (X + Y + Z), Y / (X + Y + Z)};
}

std::array<double, 4> xyz_to_chromaticities(const XyzTriple& xyz) {
  const auto [X, Y, Z] = xyz;
  const double sum = X + Y + Z;
  if (sum < negligible) return {};
  const double inverse = 1 / sum;
  return {X * inverse, Y * inverse, Z * inverse, Y};
}

Pair xyz_to_uv(const XyzTriple& xyz, Ucs scale) {
  const double denominator = ucs_denominator(xyz);
  return {4 * xyz[0] / denominator, v_factor(scale) * xyz[1] / denominator};
}

XyzTriple uv1976_to_xyz(const Pair& uv, double Y) {
  const auto [u, v] = uv;
  // With D = X + 15 Y + 3 Z, v′ = 9 Y / D gives D = 9 Y / v′. Then X = u′ D / 4, and Z is the
  // rest, (D - X - 15 Y) / 3.
  return {9 * Y * u / (4 * v), Y, Y * (12 - 3 * u - 20 * v) / (4 * v)};
}

Triple xyz_to_yuv1960(const XyzTriple& xyz) { return xyz_to_yuv(xyz, Ucs::cie1960); }

Triple xyz_to_yuv1976(const XyzTriple& xyz) { return xyz_to_yuv(xyz, Ucs::cie1976); }

LabTriple xyz_to_lab(const XyzTriple& xyz, const XyzTriple& xyz_ref) {
  const double fx = response(ratio_to_white(xyz[0], xyz_ref[0]));
  const double fy = response(ratio_to_white(xyz[1], xyz_ref[1]));
  const double fz = response(ratio_to_white(xyz[2], xyz_ref[2]));
  return {lightness(fy), 500 * (fx - fy), 200 * (fy - fz)};
}

Triple lab_to_white_ratios(const LabTriple& lab) {
  const auto [L, a, b] = lab;
  const double fy = response_of_lightness(L);
  return {inverse_response(fy + a / 500), inverse_response(fy), inverse_response(fy - b / 200)};
}

XyzTriple lab_to_xyz(const LabTriple& lab, const XyPair& white_xy) {
  const XyzTriple white = xy_to_xyz_ref_white(white_xy);
  const Triple ratios = lab_to_white_ratios(lab);
  // The white has Y = 1, so the ratio of Y needs no white factor, and 100 brings all three to the
  // scale of samples.
  return {white[0] * ratios[0] * 100, ratios[1] * 100, white[2] * ratios[2] * 100};
}

LuvTriple xyz_to_luv(const XyzTriple& xyz, const XyzTriple& xyz_ref) {
  if (ucs_denominator(xyz) < negligible) return {};
  const auto [u, v] = xyz_to_uv(xyz, Ucs::cie1976);
  const auto [un, vn] = xyz_to_uv(xyz_ref, Ucs::cie1976);
  const double L = lightness(response(ratio_to_white(xyz[1], xyz_ref[1])));
  return {L, 13 * L * (u - un), 13 * L * (v - vn)};
}

Pair luv_to_uv1976(const LuvTriple& luv, const Pair& white_uv) {
  const auto [L, u, v] = luv;
  return {white_uv[0] + u / (13 * L), white_uv[1] + v / (13 * L)};
}

XyzTriple luv_to_xyz(const LuvTriple& luv, const XyPair& white_xy) {
  const double L = luv[0];
  // Must come before `luv_to_uv1976`, which divides by 13 L.
  if (L < negligible) return {};
  const Pair white_uv = xyz_to_uv(xy_to_xyz_ref_white(white_xy), Ucs::cie1976);
  const double Y = 100 * inverse_response(response_of_lightness(L));
  return uv1976_to_xyz(luv_to_uv1976(luv, white_uv), Y);
}

Triple to_lch(const Triple& rectangular) {
  const auto [L, p, q] = rectangular;
  return {L, chroma(p, q), hue_angle(p, q)};
}

Triple from_lch(const Triple& lch) {
  const auto [L, C, h] = lch;
  const Direction direction(h * radians_per_degree);
  return {L, C * direction.cos, C * direction.sin};
}

Triple xyz_to_lchab(const XyzTriple& xyz, const XyzTriple& xyz_ref) {
  const auto [L, C, h] = to_lch(xyz_to_lab(xyz, xyz_ref));
  return {h, L, C};
}

Triple xyz_to_chsuv(const XyzTriple& xyz, const XyzTriple& xyz_ref) {
  const auto [L, C, h] = to_lch(xyz_to_luv(xyz, xyz_ref));
  // The order changes here: `to_lch` puts L* first, while callers of this method get C*, h and
  // saturation.
  return {C, h, L < negligible ? 0 : C / L};
}

Pair hunter_coefficients(const XyzTriple& xyz_n) {
  // Hunter's 175 and 70 hold for illuminant C, whose X and Z are the divisors (ASTM D2244).
  return {175 * std::sqrt(xyz_n[0] / 98.043), 70 * std::sqrt(xyz_n[2] / 118.115)};
}

Triple xyz_to_hunterlab(const XyzTriple& xyz, const XyzTriple& xyz_n) {
  const double K = xyz[1] / xyz_n[1];
  if (K < negligible) return {};
  const auto [Ka, Kb] = hunter_coefficients(xyz_n);
  const double root = std::sqrt(K);
  // A sample equal to the white has K = 1 and both brackets zero, which gives 100, 0, 0.
  return {100 * root, Ka * (xyz[0] / xyz_n[0] - K) / root, Kb * (K - xyz[2] / xyz_n[2]) / root};
}

}  // namespace quarzen::color

// Conversions between XYZ and the other colour spaces (CIE 15).
//
// Samples are on the 0-100 scale and `xyz_ref` is a white with Y = 1. Nothing here fails: black
// gives zeros where stated, and any other degenerate input gives infinities or NaN.
#pragma once

#include <array>

#include "color/coordinates.hpp"

namespace quarzen::color {

/// The white with Y = 1 that has the chromaticity `xy`.
XyzTriple xy_to_xyz_ref_white(const XyPair& xy);

/// The colour of chromaticity `xy` and luminance `Y`.
XyzTriple xy_to_xyz(const XyPair& xy, double Y);

/// x and y, with no guard against black.
XyPair xyz_to_xy(const XyzTriple& xyz);

/// x, y, z and Y, on any scale; zeros if X + Y + Z is negligible.
std::array<double, 4> xyz_to_chromaticities(const XyzTriple& xyz);

/// The two uniform chromaticity scales differ only in the factor of Y in v, which is their value.
enum class Ucs { cie1960 = 6, cie1976 = 9 };

constexpr double v_factor(Ucs scale) { return static_cast<int>(scale); }

/// X + 15 Y + 3 Z, the denominator of u and v.
constexpr double ucs_denominator(const XyzTriple& xyz) { return xyz[0] + 15 * xyz[1] + 3 * xyz[2]; }

/// u, v (1960) or u′, v′ (1976), with no guard against black.
Pair xyz_to_uv(const XyzTriple& xyz, Ucs scale);

/// The colour of CIE 1976 chromaticity u′, v′ and luminance `Y`.
XyzTriple uv1976_to_xyz(const Pair& uv, double Y);

/// Y, u, v, on any scale; zeros if the denominator is negligible.
Triple xyz_to_yuv1960(const XyzTriple& xyz);

/// Y, u′, v′, on any scale; zeros if the denominator is negligible.
Triple xyz_to_yuv1976(const XyzTriple& xyz);

LabTriple xyz_to_lab(const XyzTriple& xyz, const XyzTriple& xyz_ref);

/// X, Y and Z as ratios to those of the white.
Triple lab_to_white_ratios(const LabTriple& lab);

XyzTriple lab_to_xyz(const LabTriple& lab, const XyPair& white_xy);

/// Zeros if the denominator of u′ and v′ is negligible.
LuvTriple xyz_to_luv(const XyzTriple& xyz, const XyzTriple& xyz_ref);

/// u′, v′ of a CIELUV colour, given those of the white.
Pair luv_to_uv1976(const LuvTriple& luv, const Pair& white_uv);

/// Zeros if L* is negligible.
XyzTriple luv_to_xyz(const LuvTriple& luv, const XyPair& white_xy);

/// L*, C*, h (degrees) of a CIELAB or CIELUV colour.
Triple to_lch(const Triple& rectangular);

/// The CIELAB or CIELUV colour of L*, C*, h (degrees).
Triple from_lch(const Triple& lch);

/// h, L*, C* of CIELAB: the hue comes first.
Triple xyz_to_lchab(const XyzTriple& xyz, const XyzTriple& xyz_ref);

/// C*, h and the saturation C*/L* of CIELUV; the saturation is zero if L* is negligible.
Triple xyz_to_chsuv(const XyzTriple& xyz, const XyzTriple& xyz_ref);

/// Ka and Kb, which scale Hunter's a and b to the white `xyz_n`.
Pair hunter_coefficients(const XyzTriple& xyz_n);

/// Hunter L, a, b, with `xyz_n` on the scale of the sample; zeros if Y / Yn is negligible.
Triple xyz_to_hunterlab(const XyzTriple& xyz, const XyzTriple& xyz_n);

}  // namespace quarzen::color

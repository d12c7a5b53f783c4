// The derivatives of colour coordinates with respect to X, Y and Z.
//
// Scales and the order of the rows are those of color/conversions.hpp; hues are in degrees. Where a
// conversion answers black with zeros, so does its whole matrix.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "color/coordinates.hpp"

namespace quarzen::color {

/// The derivatives of one coordinate with respect to X, Y and Z.
using Gradient = Triple;

/// One gradient per coordinate.
template <std::size_t Rows = 3>
using Jacobian = std::array<Gradient, Rows>;

/// Rows L*, a*, b*.
Jacobian<> jacobian_cielab(const XyzTriple& xyz, const XyzTriple& xyz_ref);

/// Rows L*, u*, v*; zeros also if Y is negligible beside the white.
Jacobian<> jacobian_cieluv(const XyzTriple& xyz, const XyzTriple& xyz_ref);

/// Rows h, L*, C*; all zeros for a neutral colour, which has no hue.
Jacobian<> jacobian_cielchab(const XyzTriple& xyz, const XyzTriple& xyz_ref);

/// Rows C*, h, s; all zeros for a neutral colour, which has no hue.
Jacobian<> jacobian_ciechsuv(const XyzTriple& xyz, const XyzTriple& xyz_ref);

/// Rows L, a, b.
Jacobian<> jacobian_hunterlab(const XyzTriple& xyz, const XyzTriple& xyz_n);

/// Rows x, y, z, Y.
Jacobian<4> jacobian_chromaticities(const XyzTriple& xyz);

/// Rows Y, u, v.
Jacobian<> jacobian_cieyuv1960(const XyzTriple& xyz);

/// Rows Y, u′, v′.
Jacobian<> jacobian_cieyuv1976(const XyzTriple& xyz);

// Single rows. Each reads only the elements that it depends on, and faults if one is missing. The
// row of Y itself is (0, 1, 0) even for black.

/// Row 0 is L*, 1 is a*, any other is b*.
Gradient jacobian_cielab_row(std::span<const double> xyz, std::span<const double> xyz_ref,
                             std::size_t row);

/// Row 0 is x, 1 is y, 3 is Y, any other is z.
Gradient jacobian_chromaticities_row(std::span<const double> xyz, std::size_t row);

/// Row 0 is Y, 1 is u, any other is v.
Gradient jacobian_cieyuv1960_row(std::span<const double> xyz, std::size_t row);

/// Row 0 is Y, 1 is u′, any other is v′.
Gradient jacobian_cieyuv1976_row(std::span<const double> xyz, std::size_t row);

}  // namespace quarzen::color

// A coating to test with, and what it does according to slow formulas that the library never uses.
#pragma once

#include <array>
#include <complex>
#include <vector>

using Complex = std::complex<double>;
using Row = std::vector<Complex>;       ///< One value per wavelength.
using Matrix = std::array<Complex, 4>;  ///< m00, m01, m10, m11.

Matrix operator*(const Matrix& a, const Matrix& b);

struct Layer {
  double thickness;
  Row ri;
  Row eff_n;
};

struct Stack {
  /// Dispersive layers, all different, in oblique P light between absorbing media. The layers'
  /// extinction coefficients reach up to `extinction`.
  Stack(int wavelength_count, int layer_count, double extinction);

  int n_wavelengths() const { return static_cast<int>(wavelengths.size()); }
  int n_layers() const { return static_cast<int>(layers.size()); }

  /// A layer whose index is `ri` in the middle of the spectrum.
  Layer make_layer(double thickness, Complex ri) const;

  /// The same coating with only the layers [first, last).
  Stack slice(int first, int last) const;

  std::vector<double> thicknesses() const;
  std::vector<const Complex*> pointers(Row Layer::*quantity) const;
  Row table(Row Layer::*quantity) const;

  /// The matrix block of the product of the layers.
  Row matrix_block() const;

  /// The planes t, bt, tau and btau in a row, from Airy's sum over multiple reflections.
  Row amplitudes() const;

  double alpha = 0.6;
  Complex eff_na{1.25, -0.02};
  std::vector<double> wavelengths;
  Row eff_ns;
  std::vector<Layer> layers;
};

/// Plane `index` of an array that is made of planes of `length` values.
Row plane(const Row& planes, int index, int length);

void append(Row& to, const Row& more);

/// The derivative at 0 of a function from a length to a `Row`, by central difference.
template <class Function>
Row central_difference(Function function) {
  constexpr double step = 1e-4;
  Row slope = function(step);
  const Row below = function(-step);
  for (std::size_t i = 0; i < slope.size(); ++i) slope[i] = (slope[i] - below[i]) / (2 * step);
  return slope;
}

/// The derivative of `quantity` by the thickness of one layer.
Row thickness_derivative(const Stack& stack, Row (Stack::*quantity)() const, int layer);

// 2x2 transfer matrices.
#pragma once

#include "kernel/complex.hpp"

namespace kernel::inline KERNEL_ISA {

/// The diagonal holds `Number`s, the other two elements i times a `Number`. So `Mat2<Complex<T>>`
/// is any complex matrix, and `Mat2<T>` is that of lossless films, a form which products keep.
template <class Number>
struct Mat2 {
  using OffDiagonal = decltype(times_i(Number{}));

  Number m00;
  OffDiagonal m01, m10;
  Number m11;

  static Mat2 identity() {
    Mat2 unit{};
    unit.m00 = unit.m11 = RealOf<Number>(1) + unit.m00;
    return unit;
  }
};

template <class Number>
Mat2<Number> operator*(const Mat2<Number>& a, const Mat2<Number>& b) {
  return {mul_add(a.m01, b.m10, a.m00 * b.m00), mul_add(a.m01, b.m11, a.m00 * b.m01),
          mul_add(a.m10, b.m00, a.m11 * b.m10), mul_add(a.m10, b.m01, a.m11 * b.m11)};
}

template <class Number>
Mat2<Number> operator+(const Mat2<Number>& a, const Mat2<Number>& b) {
  return {a.m00 + b.m00, a.m01 + b.m01, a.m10 + b.m10, a.m11 + b.m11};
}

/// [[0, upper], [lower, 0]] times `m`.
template <class Number, class OffDiagonal>
Mat2<Number> antidiagonal_times(OffDiagonal upper, OffDiagonal lower, const Mat2<Number>& m) {
  return {upper * m.m10, upper * m.m11, lower * m.m00, lower * m.m01};
}

/// A matrix times a real factor or a `Number`.
template <class Number, class Factor>
Mat2<Number> scaled(const Mat2<Number>& m, Factor factor) {
  return {m.m00 * factor, m.m01 * factor, m.m10 * factor, m.m11 * factor};
}

template <class Number>
Mat2<Number> transposed(const Mat2<Number>& m) {
  return {m.m00, m.m10, m.m01, m.m11};
}

template <class Number>
Mat2<Complex<RealOf<Number>>> to_complex(const Mat2<Number>& m) {
  return {to_complex(m.m00), to_complex(m.m01), to_complex(m.m10), to_complex(m.m11)};
}

template <class Number>
RealOf<Number> magnitude(const Mat2<Number>& m) {
  return max(max(magnitude(m.m00), magnitude(m.m01)), max(magnitude(m.m10), magnitude(m.m11)));
}

/// The sum of the elements of `m`, each times its weight. The amplitudes and all their derivatives
/// are such linear forms.
template <Real T, class Number>
Complex<T> weighted_sum(const Mat2<Complex<T>>& weights, const Mat2<Number>& m) {
  const Complex<T> top = mul_add(weights.m01, m.m01, weights.m00 * m.m00);
  return mul_add(weights.m11, m.m11, mul_add(weights.m10, m.m10, top));
}

/// The weights that do to X what `weights` do to `left` X `right`.
template <Real T>
Mat2<Complex<T>> weights_between(const Mat2<Complex<T>>& left, const Mat2<Complex<T>>& weights,
                                 const Mat2<Complex<T>>& right) {
  return transposed(left) * weights * transposed(right);
}

inline Mat2<Complex<Lanes<float>>> narrow(const Mat2<Complex<Lanes<double>>>& low,
                                          const Mat2<Complex<Lanes<double>>>& high) {
  return {narrow(low.m00, high.m00), narrow(low.m01, high.m01), narrow(low.m10, high.m10),
          narrow(low.m11, high.m11)};
}

}  // namespace kernel::inline KERNEL_ISA

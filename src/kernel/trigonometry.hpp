// Sine and cosine of real and complex phases, without branches or library calls.
//
// Arguments are reduced after Cody and Waite; the circular polynomials are the minimax fits of
// Moshier, Methods and Programs for Mathematical Functions (1989).
#pragma once

#include <numeric>

#include "kernel/complex.hpp"

namespace kernel::inline KERNEL_ISA {

template <class Scalar>
struct Approximation;

template <>
struct Approximation<double> {
  static constexpr std::array half_pi{1.5707963109016418, 1.5893254712295857e-8,
                                      6.123233995736766e-17};
  static constexpr std::array ln_2{0.693147180559663, 2.8235290563031577e-13};

  // In powers of r², from the highest: (sin r - r) / r³, cos r, (sinh r - r) / r³, cosh r.
  static constexpr std::array sin{1.5896230157654656e-10, -2.5050747762857807e-08,
                                  2.7557313621385722e-06, -0.0001984126982958954,
                                  0.008333333333322118,   -0.1666666666666663};
  static constexpr std::array cos{-1.1358536521387682e-11,
                                  2.087570084197473e-09,
                                  -2.755731417929674e-07,
                                  2.4801587288851704e-05,
                                  -0.0013888888888873056,
                                  0.041666666666666595,
                                  -0.5,
                                  1.0};
  static constexpr std::array sinh{1 / 6227020800.0, 1 / 39916800.0, 1 / 362880.0,
                                   1 / 5040.0,       1 / 120.0,      1 / 6.0};
  static constexpr std::array cosh{1 / 479001600.0, 1 / 3628800.0, 1 / 40320.0, 1 / 720.0,
                                   1 / 24.0,        0.5,           1.0};

  /// From here on the hyperbolic functions are not finite.
  static constexpr double overflow = 709.7827111495575;
};

template <>
struct Approximation<float> {
  static constexpr std::array half_pi{1.5703125f, 0.0004837513f, 7.54979e-8f};
  static constexpr std::array ln_2{0.693359375f, -0.00021219444f};

  static constexpr std::array sin{-0.00019515296f, 0.008332161f, -0.16666655f};
  static constexpr std::array cos{2.4433157e-5f, -0.0013887316f, 0.041666646f, -0.5f, 1.0f};
  static constexpr std::array sinh{1 / 5040.0f, 1 / 120.0f, 1 / 6.0f};
  static constexpr std::array cosh{1 / 720.0f, 1 / 24.0f, 0.5f, 1.0f};

  static constexpr float overflow = 89;
};

/// Horner's rule over pairs of terms, which halves the chain of steps that wait for each other.
template <Real T, std::size_t Size>
T polynomial(T x, const std::array<Scalar<T>, Size>& coefficients) {
  const auto pair = [&](std::size_t i) {
    return mul_add(T(coefficients[i]), x, T(coefficients[i + 1]));
  };
  T sum = Size % 2 ? T(coefficients[0]) : pair(0);
  for (std::size_t i = 2 - Size % 2; i < Size; i += 2) sum = mul_add(sum, x * x, pair(i));
  return sum;
}

/// x = turns * period + rest, for x ≥ 0. Only the low bits of `turns` are meaningful.
template <Real T>
struct Reduced {
  Bits<T> turns;
  T rest;
};

/// `period` comes in parts so short that their products with the number of turns are exact.
template <auto period, Real T>
Reduced<T> reduce(T x) {
  constexpr double whole_period = std::accumulate(period.begin(), period.end(), 0.0);
  // From this size on a number has no fraction bits, so the addition rounds to an integer.
  const T shifter = constant<T>(1 / std::numeric_limits<Scalar<T>>::epsilon());
  const T shifted = mul_add(x, constant<T>(1 / whole_period), shifter);
  const T turns = shifted - shifter;
  for (const Scalar<T> part : period) x = neg_mul_add(turns, T(part), x);
  return {std::bit_cast<Bits<T>>(shifted), x};
}

/// A sine and a cosine, circular or hyperbolic.
template <class Number>
struct SinCos {
  Number sin, cos;
};

/// Accurate to rounding for |x| up to 4e8 in double and 1e5 in single precision, and much further
/// with fused multiply-add. NaN for an infinite `x`.
template <Real T>
SinCos<T> sin_cos(T x) {
  using Fit = Approximation<Scalar<T>>;
  // The sine is odd; reducing |x| leaves the shifter its whole range of turns.
  const auto [quadrant, r] = reduce<Fit::half_pi>(abs(x));
  const T r2 = r * r;
  const auto sin = std::bit_cast<Bits<T>>(mul_add(r * r2, polynomial(r2, Fit::sin), r));
  const auto cos = std::bit_cast<Bits<T>>(polynomial(r2, Fit::cos));

  // An odd quadrant swaps the two; bit 1 of the quadrant, or of the next one, gives the sign.
  constexpr int top = 8 * sizeof(Scalar<T>) - 1;
  const Bits<T> one(1);
  const Bits<T> swap = (sin ^ cos) & (Bits<T>(0) - (quadrant & one));
  const Bits<T> sign_of_x = (std::bit_cast<Bits<T>>(x) >> top) << top;
  const Bits<T> quadrant_sign = (quadrant >> 1) << top;
  const Bits<T> sin_sign = quadrant_sign ^ sign_of_x;
  const Bits<T> cos_sign = quadrant_sign ^ (quadrant << top);
  return {std::bit_cast<T>(sin ^ swap ^ sin_sign), std::bit_cast<T>(cos ^ swap ^ cos_sign)};
}

/// Accurate to rounding, also near zero; non-finite from `Approximation::overflow` on.
template <Real T>
SinCos<T> sinh_cosh(T x) {
  using Fit = Approximation<Scalar<T>>;
  const T size = abs(x);
  const auto [doublings, r] = reduce<Fit::ln_2>(size);
  const T r2 = r * r;
  const T sinh = mul_add(r * r2, polynomial(r2, Fit::sinh), r);
  const T cosh = polynomial(r2, Fit::cosh);

  // 2^k / 2 and 2^-k / 2 by integer arithmetic on the exponent field, which must not wrap.
  const Bits<T> shift = doublings << (std::numeric_limits<Scalar<T>>::digits - 1);
  const auto half = std::bit_cast<Bits<T>>(T(0.5));
  const T infinity(std::numeric_limits<Scalar<T>>::infinity());
  const T up = select(size < T(Fit::overflow), std::bit_cast<T>(half + shift), infinity);
  const T down = select(size < T(40), std::bit_cast<T>(half - shift), T(0));

  const T whole_sinh = up - down, whole_cosh = up + down;
  return {copysign(mul_add(whole_cosh, sinh, whole_sinh * cosh), x),
          mul_add(whole_sinh, sinh, whole_cosh * cosh)};
}

template <Real T>
SinCos<Complex<T>> sin_cos(Complex<T> z) {
  const auto [sin, cos] = sin_cos(z.re);
  const auto [sinh, cosh] = sinh_cosh(z.im);
  return {{sin * cosh, cos * sinh}, {cos * cosh, -sin * sinh}};
}

}  // namespace kernel::inline KERNEL_ISA

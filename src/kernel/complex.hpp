// Complex and purely imaginary numbers over any real type, with the plain textbook arithmetic.
//
// `Imaginary` lets one formula serve lossless and absorbing films alike: i times a real number has
// no real part to store or to multiply by.
#pragma once

#include <complex>

#include "kernel/lanes.hpp"

namespace kernel::inline KERNEL_ISA {

template <Real T>
struct Imaginary {
  T im;
};

template <Real T>
struct Complex {
  T re, im;
};

/// The real type beneath a number type.
template <class Number>
struct RealPart {
  using type = Number;
};
template <Real T>
struct RealPart<Complex<T>> {
  using type = T;
};
template <class Number>
using RealOf = typename RealPart<Number>::type;

// clang-format off
template <Real T> Complex<T> to_complex(T a) { return {a, T(0)}; }
template <Real T> Complex<T> to_complex(Imaginary<T> a) { return {T(0), a.im}; }
template <Real T> Complex<T> to_complex(Complex<T> a) { return a; }

template <Real T> Imaginary<T> times_i(T a) { return {a}; }
template <Real T> Complex<T> times_i(Complex<T> a) { return {-a.im, a.re}; }

template <Real T> Complex<T> conj(Complex<T> a) { return {a.re, -a.im}; }

/// The squared modulus.
template <Real T> T abs2(T a) { return a * a; }
template <Real T> T abs2(Complex<T> a) { return a.re * a.re + a.im * a.im; }

/// The larger of the parts: within a factor of the modulus, and never overflowing.
template <Real T> T magnitude(T a) { return abs(a); }
template <Real T> T magnitude(Imaginary<T> a) { return abs(a.im); }
template <Real T> T magnitude(Complex<T> a) { return max(abs(a.re), abs(a.im)); }

template <Real T> Imaginary<T> operator-(Imaginary<T> a) { return {-a.im}; }
template <Real T> Complex<T> operator-(Complex<T> a) { return {-a.re, -a.im}; }

template <Real T> Imaginary<T> operator+(Imaginary<T> a, Imaginary<T> b) { return {a.im + b.im}; }
template <Real T> Complex<T> operator+(Complex<T> a, Complex<T> b) { return {a.re + b.re, a.im + b.im}; }
template <Real T> Complex<T> operator+(T a, Complex<T> b) { return {a + b.re, b.im}; }
template <Real T> Complex<T> operator-(Complex<T> a, Complex<T> b) { return {a.re - b.re, a.im - b.im}; }
template <Real T> Complex<T> operator-(Complex<T> a, T b) { return {a.re - b, a.im}; }
template <Real T> Complex<T> operator-(T a, Complex<T> b) { return {a - b.re, -b.im}; }

template <Real T> T operator*(Imaginary<T> a, Imaginary<T> b) { return -(a.im * b.im); }
template <Real T> Imaginary<T> operator*(Imaginary<T> a, T b) { return {a.im * b}; }
template <Real T> Imaginary<T> operator*(T a, Imaginary<T> b) { return {a * b.im}; }
template <Real T> Complex<T> operator*(Complex<T> a, T b) { return {a.re * b, a.im * b}; }
template <Real T> Complex<T> operator*(T a, Complex<T> b) { return b * a; }

// a b + c, for the mixtures of kinds that matrix products meet.
template <Real T> T mul_add(Imaginary<T> a, Imaginary<T> b, T c) { return neg_mul_add(a.im, b.im, c); }
template <Real T> Imaginary<T> mul_add(Imaginary<T> a, T b, Imaginary<T> c) { return {mul_add(a.im, b, c.im)}; }
// clang-format on

template <Real T>
Complex<T> mul_add(Complex<T> a, T b, Complex<T> c) {
  return {mul_add(a.re, b, c.re), mul_add(a.im, b, c.im)};
}

template <Real T>
Complex<T> mul_add(Complex<T> a, Imaginary<T> b, Complex<T> c) {
  return {neg_mul_add(a.im, b.im, c.re), mul_add(a.re, b.im, c.im)};
}

template <Real T>
Complex<T> mul_add(Complex<T> a, Complex<T> b, Complex<T> c) {
  return mul_add(a, times_i(b.im), mul_add(a, b.re, c));
}

template <Real T>
Complex<T> operator*(Complex<T> a, Complex<T> b) {
  return mul_add(a, times_i(b.im), a * b.re);
}

template <Real T>
T inverse(T a) {
  return T(1) / a;
}

/// For values of ordinary size, such as indices: the squared modulus must be representable.
template <Real T>
Complex<T> inverse(Complex<T> a) {
  return conj(a) * inverse(abs2(a));
}

/// The inverse over the whole range of `T`, for amplitudes and matrix elements.
template <Real T>
Complex<T> scaled_inverse(Complex<T> a) {
  const T scale = unit_scale(magnitude(a));
  return inverse(a * scale) * scale;
}

template <Real T>
Complex<T> operator/(Complex<T> a, Complex<T> b) {
  const Complex<T> numerator = a * conj(b);
  return {numerator.re / abs2(b), numerator.im / abs2(b)};
}

template <Real T>
T square(T a) {
  return a * a;
}

/// Keeps the sign of a zero imaginary part, which decides the branch of a later root.
template <Real T>
Complex<T> square(Complex<T> a) {
  return {a.re * a.re - a.im * a.im, (a.re + a.re) * a.im};
}

/// The principal root. Its imaginary part has the sign of that of `z`, also when that is a zero.
template <Real T>
Complex<T> sqrt(Complex<T> z) {
  const T major = sqrt((abs(z.re) + sqrt(abs2(z))) * T(0.5));
  const T minor = select(major == T(0), T(0), abs(z.im) / (major + major));
  const auto left_half = z.re < T(0);
  return {select(left_half, minor, major), copysign(select(left_half, major, minor), z.im)};
}

template <class Mask, Real T>
Imaginary<T> select(Mask condition, Imaginary<T> if_true, Imaginary<T> if_false) {
  return {select(condition, if_true.im, if_false.im)};
}

template <class Mask, Real T>
Complex<T> select(Mask condition, Complex<T> if_true, Complex<T> if_false) {
  return {select(condition, if_true.re, if_false.re), select(condition, if_true.im, if_false.im)};
}

/// `z` itself, or its real part where `Number` is real.
template <class Number>
Number as(Complex<RealOf<Number>> z) {
  if constexpr (Real<Number>) {
    return z.re;
  } else {
    return z;
  }
}

/// `value` in every lane.
template <Real T>
Complex<T> constant(std::complex<double> value) {
  return {constant<T>(value.real()), constant<T>(value.imag())};
}

/// Reads `count` consecutive values, from 1 to the width, and nothing beyond them.
template <Real T>
Complex<T> load(const std::complex<double>* values, std::size_t count = width<T>) {
  if constexpr (std::same_as<T, Lanes<double>>) {
    if (count == width<T>) {
      const auto [re, im] = load_parts(values);
      return {re, im};
    }
  }
  const auto read = [values](std::size_t n) {
    return Complex<T>{gather<T>(n, [values](std::size_t lane) { return values[lane].real(); }),
                      gather<T>(n, [values](std::size_t lane) { return values[lane].imag(); })};
  };
  return count == width<T> ? read(width<T>) : read(count);
}

/// Writes the first `count` lanes.
template <Real T>
void store(Complex<T> value, std::complex<double>* out, std::size_t count = width<T>) {
  if constexpr (std::same_as<T, Lanes<double>>) {
    if (count == width<T>) return store_parts(value.re, value.im, out);
  } else if constexpr (std::same_as<T, Lanes<float>>) {
    if (count == width<T>) {
      const auto re = widen(value.re), im = widen(value.im);
      store(Complex<Lanes<double>>{re[0], im[0]}, out);
      return store(Complex<Lanes<double>>{re[1], im[1]}, out + width<T> / 2);
    }
  }
  const auto re = lanes_of(value.re), im = lanes_of(value.im);
  for (std::size_t lane = 0; lane < count && lane < width<T>; ++lane) {
    out[lane] = {re[lane], im[lane]};
  }
}

inline Complex<Lanes<float>> narrow(Complex<Lanes<double>> low, Complex<Lanes<double>> high) {
  return {narrow(low.re, high.re), narrow(low.im, high.im)};
}

inline std::array<Complex<Lanes<double>>, 2> widen(Complex<Lanes<float>> value) {
  const auto re = widen(value.re), im = widen(value.im);
  return {{{re[0], im[0]}, {re[1], im[1]}}};
}

}  // namespace kernel::inline KERNEL_ISA

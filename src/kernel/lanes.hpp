// The real number types of the kernels: `double`, `float`, and vectors of either.
//
// Everything in kernel/ lives in an inline namespace named after the instruction set that it is
// compiled for. Were the names equal, the linker could let baseline code call an AVX2 copy.
#pragma once

#include <xsimd/xsimd.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <complex>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#if defined(__AVX2__)
#define KERNEL_ISA avx2
#else
#define KERNEL_ISA baseline
#endif

namespace kernel::inline KERNEL_ISA {

/// As many values as fit the widest register of this build; arithmetic works lane by lane.
template <class Scalar>
using Lanes = xsimd::batch<Scalar>;

template <class T>
concept Vector = std::same_as<T, Lanes<double>> || std::same_as<T, Lanes<float>>;

template <class T>
concept Real = std::floating_point<T> || Vector<T>;

/// The type of one lane.
template <Real T>
using Scalar =
    std::conditional_t<std::same_as<T, float> || std::same_as<T, Lanes<float>>, float, double>;

template <Real T>
inline constexpr std::size_t width = sizeof(T) / sizeof(Scalar<T>);

/// Unsigned integers of the same shape, for work on the bits.
template <Real T,
          class Word = std::conditional_t<sizeof(Scalar<T>) == 8, std::uint64_t, std::uint32_t>>
using Bits = std::conditional_t<Vector<T>, Lanes<Word>, Word>;

using std::abs, std::copysign, std::max, std::sqrt;

/// The counterpart of the `select` that vectors bring with them.
template <std::floating_point T>
T select(bool condition, T if_true, T if_false) {
  return condition ? if_true : if_false;
}

/// `value` in every lane, rounded to the lanes' precision.
template <Real T>
T constant(double value) {
  return T(static_cast<Scalar<T>>(value));
}

/// a b + c; in one rounding for vectors, where the processor can.
template <Real T>
T mul_add(T a, T b, T c) {
  if constexpr (Vector<T>) {
    return xsimd::fma(a, b, c);
  } else {
    return a * b + c;
  }
}

/// c - a b, likewise.
template <Real T>
T neg_mul_add(T a, T b, T c) {
  if constexpr (Vector<T>) {
    return xsimd::fnma(a, b, c);
  } else {
    return c - a * b;
  }
}

/// The power of two that scales `magnitude` into [1, 2) without rounding.
template <Real T>
T unit_scale(T magnitude) {
  const auto exponent_field =
      std::bit_cast<Bits<T>>(constant<T>(std::numeric_limits<double>::infinity()));
  return T(1) / std::bit_cast<T>(std::bit_cast<Bits<T>>(magnitude) & exponent_field);
}

/// The single lanes of `value`.
template <Real T>
std::array<Scalar<T>, width<T>> lanes_of(T value) {
  return std::bit_cast<std::array<Scalar<T>, width<T>>>(value);
}

/// Fills the first `count` lanes (at least one) with `value_at(lane)`. The rest repeat the last
/// value, so that they are as well behaved as the real ones.
template <Real T, class ValueAt>
T gather(std::size_t count, ValueAt value_at) {
  std::array<Scalar<T>, width<T>> values;
  for (std::size_t lane = 0; lane < width<T>; ++lane) {
    values[lane] = static_cast<Scalar<T>>(value_at(std::min(lane, count - 1)));
  }
  return std::bit_cast<T>(values);
}

/// Reads `count` consecutive values, from 1 to the width, and nothing beyond them.
template <Real T>
T load(const double* values, std::size_t count = width<T>) {
  const auto value_at = [values](std::size_t lane) { return values[lane]; };
  // With the count a constant, the full case compiles to a plain vector load.
  return count == width<T> ? gather<T>(width<T>, value_at) : gather<T>(count, value_at);
}

/// Writes the first `count` lanes.
template <Real T>
void store(T value, double* out, std::size_t count = width<T>) {
  const auto lanes = lanes_of(value);
  if (count == width<T>) {
    std::copy(lanes.begin(), lanes.end(), out);
  } else {
    for (std::size_t lane = 0; lane < count && lane < width<T>; ++lane) out[lane] = lanes[lane];
  }
}

/// The real and the imaginary parts of a full vector's worth of complex values.
inline std::array<Lanes<double>, 2> load_parts(const std::complex<double>* values) {
  using T = Lanes<double>;
  const double* parts = reinterpret_cast<const double*>(values);
  const T low = T::load_unaligned(parts), high = T::load_unaligned(parts + width<T>);
  // This takes a third of the shuffles of xsimd's own complex load.
  return [&]<std::size_t... Lane>(std::index_sequence<Lane...>) {
    return std::array<T, 2>{__builtin_shufflevector(low.data, high.data, (2 * Lane)...),
                            __builtin_shufflevector(low.data, high.data, (2 * Lane + 1)...)};
  }
  (std::make_index_sequence<width<T>>{});
}

inline void store_parts(Lanes<double> re, Lanes<double> im, std::complex<double>* out) {
  Lanes<std::complex<double>>(re, im).store_unaligned(out);
}

/// Two double vectors as one single-precision vector, and back.
inline Lanes<float> narrow(Lanes<double> low, Lanes<double> high) {
  const auto both = std::bit_cast<std::array<double, width<Lanes<float>>>>(std::array{low, high});
  return load<Lanes<float>>(both.data());
}

inline std::array<Lanes<double>, 2> widen(Lanes<float> value) {
  std::array<double, width<Lanes<float>>> both;
  store(value, both.data());
  return std::bit_cast<std::array<Lanes<double>, 2>>(both);
}

/// Calls `visit(first, count)` for the runs of at most `size` that make up [begin, end).
template <class Visit>
void for_each_run(std::size_t begin, std::size_t end, std::size_t size, Visit visit) {
  for (std::size_t first = begin; first < end; first += size) {
    visit(first, std::min(size, end - first));
  }
}

}  // namespace kernel::inline KERNEL_ISA

// The hand-written elementary functions against the standard library's.
#include <gtest/gtest.h>

#include <complex>
#include <limits>
#include <vector>

#include "kernel/trigonometry.hpp"

namespace kernel {
namespace {

template <class T>
class Numbers : public testing::Test {};
using RealTypes = testing::Types<double, float, Lanes<double>, Lanes<float>>;
TYPED_TEST_SUITE(Numbers, RealTypes, );

template <class T>
constexpr double epsilon = std::numeric_limits<Scalar<T>>::epsilon();

// Widens to double, so for float lanes the std functions give a finer reference, taken at the
// value x holds after rounding.
template <class T>
double last(T value) {
  return lanes_of(value).back();
}

TYPED_TEST(Numbers, SineAndCosineAreRightInEveryQuadrant) {
  using T = TypeParam;
  const double reach = sizeof(Scalar<T>) == 8 ? 1e8 : 1e4;
  // Once size passes about 524, a step of 0.3 % is longer than pi/2, so the points jump between
  // quadrants.
  for (double size = 1e-6; size < reach; size *= 1.003) {
    for (const T x : {constant<T>(size), constant<T>(-size)}) {
      const auto [sin, cos] = sin_cos(x);
      // A small sine is about x, so the bound shrinks with it: at 1e-6 it is 2e-6 epsilon. From 1
      // on it is absolute.
      ASSERT_NEAR(last(sin), std::sin(last(x)), 2 * epsilon<T> * std::min(size, 1.0)) << last(x);
      ASSERT_NEAR(last(cos), std::cos(last(x)), 2 * epsilon<T>) << last(x);
    }
  }
  EXPECT_TRUE(std::isnan(last(sin_cos(constant<T>(HUGE_VAL)).cos)));
}

// With a fused reduction single precision keeps the quadrant up to the largest real phase used.
TEST(Numbers, SinglePrecisionVectorsKeepTheQuadrantUpToTenMillion) {
  // (1 + 2^-11) - (1 + 2^-12)² is -2^-24 in one rounding, and 0 in two.
  const auto near_one = constant<Lanes<float>>(1 + 0x1p-12);
  // The square is 1 + 2^-11 + 2^-24. Floats just above 1 are 2^-23 apart, so rounding the product
  // first is a tie that drops the last term.
  if (last(neg_mul_add(near_one, near_one, constant<Lanes<float>>(1 + 0x1p-11))) == 0) {
    GTEST_SKIP() << "the vectors do not fuse a product into a sum here";
  }
  for (double size = 1e5; size < 1e7; size *= 1.0007) {
    for (const Lanes<float> x : {constant<Lanes<float>>(size), constant<Lanes<float>>(-size)}) {
      const auto [sin, cos] = sin_cos(x);
      ASSERT_NEAR(last(sin), std::sin(last(x)), 1e-3) << last(x);
      ASSERT_NEAR(last(cos), std::cos(last(x)), 1e-3) << last(x);
    }
  }
}

TYPED_TEST(Numbers, HyperbolicFunctionsAreRightUntilTheyAreNotFinite) {
  using T = TypeParam;
  for (double size = 1e-12; size < 1e30; size *= 1.003) {
    for (const T x : {constant<T>(size), constant<T>(-size)}) {
      const auto [sinh, cosh] = sinh_cosh(x);
      // The loop ends at 1e30, which a float still holds, so x is finite and only the results
      // overflow. Infinity and NaN both pass there.
      if (std::abs(last(x)) < Approximation<Scalar<T>>::overflow) {
        ASSERT_NEAR(last(sinh) / std::sinh(last(x)), 1, 4 * epsilon<T>) << last(x);
        ASSERT_NEAR(last(cosh) / std::cosh(last(x)), 1, 4 * epsilon<T>) << last(x);
      } else {
        ASSERT_FALSE(std::isfinite(last(sinh)) || std::isfinite(last(cosh))) << last(x);
      }
    }
  }
}

TYPED_TEST(Numbers, SquareRootIsPrincipalAndFollowsTheSignOfZero) {
  using T = TypeParam;
  for (const double re : {-4.0, -0.25, -0.0, 0.0, 0.25, 9.0}) {
    for (const double im : {-3.0, -0x1p-20, -0.0, 0.0, 0x1p-20, 3.0}) {
      const std::complex<double> z(re, im), expected = std::sqrt(z);
      const Complex<T> root = sqrt(constant<T>(z));
      // The bound is relative, so where the expected part is zero, like the real part for -4 + 0i,
      // the root must match exactly.
      EXPECT_NEAR(last(root.re), expected.real(), 2 * epsilon<T> * expected.real()) << z;
      EXPECT_NEAR(last(root.im), expected.imag(), 2 * epsilon<T> * std::abs(expected.imag())) << z;
      // EXPECT_NEAR takes -0.0 for 0.0, so the sign is checked by itself: 9 - 0i must give 3 - 0i.
      EXPECT_EQ(std::signbit(last(root.im)), std::signbit(im)) << z;
    }
  }
}

TYPED_TEST(Numbers, PartialLoadsAndStoresTouchOnlyTheirCount) {
  using T = TypeParam;
  for (std::size_t count = 1; count <= width<T>; ++count) {
    std::vector<std::complex<double>> in, out(count + 1, -1.0);
    for (std::size_t i = 0; i < count; ++i) in.emplace_back(i, i + 0.5);
    store(load<T>(in.data(), count), out.data(), count);
    // Added after the load, this matches the spare element of out, so the comparison also fails if
    // store writes one past count.
    in.push_back(-1.0);
    EXPECT_EQ(out, in);
  }
}

}  // namespace
}  // namespace kernel

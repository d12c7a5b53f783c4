// Arrays for the library to write into, and their comparison with a reference.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "stack.hpp"

/// An output array between two margins. It fails the test if a margin is written to.
class Output {
 public:
  explicit Output(int size) : storage_(size + 2 * margin, unwritten) {}
  Output(const Output&) = delete;
  ~Output() {
    EXPECT_EQ(std::count(storage_.begin(), storage_.begin() + margin, unwritten), margin);
    EXPECT_EQ(std::count(storage_.end() - margin, storage_.end(), unwritten), margin);
  }

  Complex* data() { return storage_.data() + margin; }
  Row values() const { return {storage_.begin() + margin, storage_.end() - margin}; }
  bool untouched() const { return storage_ == Row(storage_.size(), unwritten); }

 private:
  static constexpr int margin = 9;
  static constexpr Complex unwritten{-777, 777};
  Row storage_;
};

/// Whether no value is further from the reference than `tolerance` times its largest value.
inline testing::AssertionResult agrees(const Row& actual, const Row& expected, double tolerance) {
  if (actual.size() != expected.size()) return testing::AssertionFailure() << "sizes differ";
  double scale = 0;
  for (const Complex value : expected) scale = std::max(scale, std::abs(value));
  for (std::size_t k = 0; k < actual.size(); ++k) {
    if (!(std::abs(actual[k] - expected[k]) <= tolerance * scale)) {
      return testing::AssertionFailure() << "[" << k << "] " << actual[k] << " != " << expected[k];
    }
  }
  return testing::AssertionSuccess();
}

inline bool same_bits(const Row& a, const Row& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Complex& x, const Complex& y) {
    return std::memcmp(&x, &y, sizeof x) == 0;
  });
}

inline constexpr double to_rounding = 1e-12;
inline constexpr double to_central_difference = 1e-7;

/// Below, at and beyond every block width.
inline constexpr int wavelength_counts[] = {1, 2, 3, 4, 5, 7, 8, 9, 19};

// The randomness of the filter search. A seed stands for one search on every platform, so nothing
// here comes from <random>, whose distributions differ between standard libraries.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quarzen::optical {

/// The generator xoshiro256++ (Blackman and Vigna, ACM Trans. Math. Softw. 47, 2021).
class Xoshiro256 {
 public:
  /// Expands `seed` into the state with SplitMix64, as the authors recommend.
  explicit Xoshiro256(std::uint64_t seed) {
    for (std::uint64_t& word : state_) {
      std::uint64_t z = seed += 0x9E3779B97F4A7C15;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
      word = z ^ (z >> 31);
    }
  }

  /// The next 64 random bits.
  std::uint64_t next() {
    auto& [s0, s1, s2, s3] = state_;
    const std::uint64_t result = std::rotl(s0 + s3, 23) + s0;
    const std::uint64_t t = s1 << 17;
    s2 ^= s0;
    s3 ^= s1;
    s1 ^= s2;
    s0 ^= s3;
    s2 ^= t;
    s3 = std::rotl(s3, 45);
    return result;
  }

  /// A uniform number in [0, 1), from the upper 52 bits of one step.
  double next_unit() { return static_cast<double>(next() >> 12) * 0x1p-52; }

 private:
  std::array<std::uint64_t, 4> state_;
};

/// Something to be drawn at random, the sooner the greater its `weight`, which is positive.
template <class T>
struct Weighted {
  T value;
  double weight;
};

/// A place in a random order.
template <class T>
struct Drawn {
  T value;
  double key;
};

/// Replaces `order` by all `choices`, drawn without replacement (Efraimidis and Spirakis, Inf.
/// Process. Lett. 97, 2006). Takes one step of `generator` per choice; ties keep the given order.
template <class T>
void weighted_random_order(std::span<const Weighted<T>> choices, Xoshiro256& generator,
                           std::vector<Drawn<T>>& order) {
  order.clear();
  for (const auto& [value, weight] : choices) {
    const double key = std::pow(generator.next_unit() + 1e-30, 1.0 / weight);
    const auto place = std::ranges::find_if(order, [key](auto& other) { return other.key < key; });
    order.insert(place, {value, key});
  }
}

}  // namespace quarzen::optical

// How the wavelengths of one call are divided among threads.
#pragma once

#include <algorithm>
#include <cstddef>

namespace lumivex {

/// The wavelengths [start, end) of one kernel call, as indices into the caller's whole arrays.
struct Share {
  std::size_t start;
  std::size_t end;

  std::size_t size() const { return end - start; }
  bool operator==(const Share&) const = default;
};

/// `count` shares of `chunk` wavelengths. The last takes what is left: more, fewer or none.
struct Split {
  std::size_t n_wavelengths;
  std::size_t count;
  std::size_t chunk;

  Share operator[](std::size_t i) const {
    const auto boundary = [this](std::size_t k) { return std::min(k * chunk, n_wavelengths); };
    return {boundary(i), i + 1 == count ? n_wavelengths : boundary(i + 1)};
  }
};

/// Divides one wavelength or more among one thread or more.
using SplitRule = Split (*)(std::size_t n_wavelengths, std::size_t n_threads);

/// A share for every thread, as far as the wavelengths go.
inline Split even_split(std::size_t n_wavelengths, std::size_t n_threads) {
  const std::size_t count = std::min(n_threads, n_wavelengths);
  return {n_wavelengths, count, n_wavelengths / count};
}

/// The widest block of the real-index vector kernel, in wavelengths.
inline constexpr std::size_t vector_block = 4;

/// That kernel is so quick that up to this many wavelengths are not worth waking a worker.
inline constexpr std::size_t vector_grain = 128;

/// At most one share per `vector_grain` wavelengths, each made of whole blocks.
inline Split vector_split(std::size_t n_wavelengths, std::size_t n_threads) {
  const auto divide_up = [](std::size_t a, std::size_t b) { return (a + b - 1) / b; };
  const std::size_t count = std::min(divide_up(n_wavelengths, vector_grain), n_threads);
  const std::size_t blocks = divide_up(divide_up(n_wavelengths, count), vector_block);
  return {n_wavelengths, count, blocks * vector_block};
}

}  // namespace lumivex

// The bound on buffers whose size a caller can choose freely.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "support/fault.hpp"

namespace quarzen::color {

/// The system may grant more memory than it has and end the process once that is used, so a failed
/// allocation cannot be relied on to refuse an absurd size.
inline constexpr std::size_t largest_buffer_bytes = std::size_t{2} << 30;

/// `count` zeroed elements. A fault if their bytes cannot be addressed, and `std::bad_alloc` if
/// they are more than `largest_buffer_bytes`.
template <class T>
std::vector<T> bounded_buffer(std::size_t count) {
  require(count <= PTRDIFF_MAX / sizeof(T), "capacity overflow");
  if (count > largest_buffer_bytes / sizeof(T)) throw std::bad_alloc();
  return std::vector<T>(count);
}

}  // namespace quarzen::color

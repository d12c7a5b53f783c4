// The errors of the engine, and the checks that raise them.
//
// An operation checks its lengths and indices once, at its head, and then runs unchecked loops.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace quarzen {

/// A broken contract: a wrong length, an index out of range, calls in the wrong order. It points
/// to a mistake in the calling program, so Python sees it outside the `Exception` hierarchy.
struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// A code or value that the operation does not know. Python sees a `ValueError`.
struct InvalidValue : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Stored state that cannot be read back. Python sees a `RuntimeError`.
struct CorruptState : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Faults with `message` unless `condition` holds.
inline void require(bool condition, const char* message) {
  if (!condition) [[unlikely]]
    throw Fault(message);
}

/// Faults unless a length is exactly the required one.
inline void require_length(std::size_t given, std::size_t required) {
  if (given != required) [[unlikely]] {
    throw Fault("assertion `left == right` failed: wrong length (left: " + std::to_string(given) +
                ", right: " + std::to_string(required) + ")");
  }
}

/// Faults unless `index` lies inside a list of `length` elements.
inline void require_index(std::size_t index, std::size_t length) {
  if (index >= length) [[unlikely]] {
    throw Fault("index out of bounds: the len is " + std::to_string(length) + " but the index is " +
                std::to_string(index));
  }
}

/// Faults unless a list of `length` elements has `needed` of them, naming the first missing one.
inline void require_at_least(std::size_t length, std::size_t needed) {
  if (length < needed) [[unlikely]]
    require_index(length, length);
}

/// The product of sizes; a fault if it cannot be represented.
template <class... Sizes>
std::size_t checked_product(std::size_t product, Sizes... factors) {
  const bool overflow = (__builtin_mul_overflow(product, factors, &product) || ...);
  require(!overflow, "capacity overflow");
  return product;
}

}  // namespace quarzen

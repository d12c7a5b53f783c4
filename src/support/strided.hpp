// A read-only view of someone else's array, in any memory order.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace quarzen {

/// `Rank` axes of `T`, read in their logical order whatever the strides. Indices are not checked.
template <class T, std::size_t Rank = 1>
struct Strided {
  const T* data = nullptr;
  std::array<std::size_t, Rank> shape{};
  std::array<std::ptrdiff_t, Rank> strides{};  ///< In elements; may be zero or negative.

  /// The length of the first axis.
  std::size_t size() const { return shape[0]; }

  /// An element of a vector; of anything larger, the view of one row.
  decltype(auto) operator[](std::size_t index) const {
    const T* first = data + static_cast<std::ptrdiff_t>(index) * strides[0];
    if constexpr (Rank == 1) {
      return *first;
    } else {
      Strided<T, Rank - 1> row{first};
      for (std::size_t axis = 1; axis < Rank; ++axis) {
        row.shape[axis - 1] = shape[axis];
        row.strides[axis - 1] = strides[axis];
      }
      return row;
    }
  }

  /// Appends every element to `out`, the last axis running fastest.
  void append_to(std::vector<T>& out) const {
    for (std::size_t i = 0; i < size(); ++i) {
      if constexpr (Rank == 1) {
        out.push_back((*this)[i]);
      } else {
        (*this)[i].append_to(out);
      }
    }
  }
};

}  // namespace quarzen

// Row-major views of the caller's arrays. They own nothing and check nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumivex {

template <class T>
struct OneDArray {
  std::int64_t size;
  T* data;

  T& operator[](std::size_t i) const { return data[i]; }
};

template <class T>
struct TwoDArray {
  std::int64_t dim0, dim1;
  T* data;

  // Row i begins at element `i * dim1`: in a 3 by 5 array, row 1 begins at element 5.
  T* operator[](std::size_t i) const { return data + i * dim1; }
};

template <class T>
struct ThreeDArray {
  std::int64_t dim0, dim1, dim2;
  T* data;

  TwoDArray<T> operator[](std::size_t i) const { return {dim1, dim2, data + i * dim1 * dim2}; }
};

template <class T>
struct FourDArray {
  std::int64_t dim0, dim1, dim2, dim3;
  T* data;

  // Each index drops the leading dimension. With dimensions 3, 2, 2 and 100, index 1 begins at
  // element 400.
  ThreeDArray<T> operator[](std::size_t i) const {
    return {dim1, dim2, dim3, data + i * dim1 * dim2 * dim3};
  }
};

}  // namespace lumivex

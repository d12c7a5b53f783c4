// NumPy arrays, reached through NumPy's run-time API table so that one binary serves NumPy 1 and 2.
#pragma once

#include "python/bind/object.hpp"

#include <complex>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quarzen::python::numpy {

struct Dtype {
  int number;
  const char* name;
};

template <class T>
inline constexpr std::nullptr_t dtype_of = nullptr;
template <>
inline constexpr Dtype dtype_of<std::uint8_t>{2, "uint8"};
template <>
inline constexpr Dtype dtype_of<double>{12, "float64"};
template <>
inline constexpr Dtype dtype_of<std::complex<double>>{15, "complex128"};

template <class T>
concept Element = std::is_same_v<decltype(dtype_of<T>), const Dtype>;

template <Element T>
std::string hint() {
  return std::string("numpy.typing.NDArray[numpy.") + dtype_of<T>.name + "]";
}

/// The leading fields of an array object, which NumPy keeps fixed across its versions.
struct ArrayObject {
  PyObject header;
  char* data;
  int rank;
  const Py_ssize_t* shape;
  const Py_ssize_t* strides;  ///< In bytes.
  PyObject* base;
  PyObject* descriptor;
  int flags;

  /// In C or in Fortran order.
  bool contiguous() const { return flags & 0x3; }
  bool writeable() const { return flags & 0x400; }
};

/// The fields of `object` if it is an array of exactly this type and rank, otherwise null.
const ArrayObject* as_array(PyObject* object, Dtype dtype, std::size_t rank);

/// As `as_array`, but raises `TypeError` for anything else.
const ArrayObject& require_array(PyObject* object, Dtype dtype, std::size_t rank);

/// A new C-ordered array of zeros, and where its elements lie.
struct NewArray {
  Object array;
  void* data;
};
NewArray zeros(Dtype dtype, std::span<const std::size_t> shape);

/// A new C-ordered array over `data`, which `owner` keeps alive.
Object wrap(Dtype dtype, std::span<const std::size_t> shape, void* data, Object owner);

/// A float64 vector that is handed to Python again and again, overwritten in between.
class ReusedArray {
 public:
  /// Where to write `size` values. Python holds the array too and may have resized, retyped or
  /// locked it since the last time; it is then replaced.
  std::span<double> prepare(std::size_t size);

  const Object& object() const { return array_; }

 private:
  Object array_;
};

}  // namespace quarzen::python::numpy

// NumPy arrays as parameters. Type and rank must match exactly; nothing is converted.
//
//   std::span<const T>   a contiguous vector (`TypeError` otherwise)
//   Copied<T>            the same, copied
//   Strided<T, Rank>     any strides
//   Array<T, Rank>       the same, for an operation that asks whether they are contiguous
#pragma once

#include "python/bind/arguments.hpp"

#include <cstring>
#include <span>

#include "python/bind/numpy.hpp"
#include "support/strided.hpp"

namespace quarzen::python {

template <numpy::Element T, std::size_t Rank = 1>
struct Array : Strided<T, Rank> {
  /// Whether the caller's array is in C or Fortran order.
  bool contiguous = false;

  /// The elements of a vector as one run; `TypeError` if they are not one.
  std::span<const T> values() const {
    static_assert(Rank == 1);
    if (!contiguous) raise(PyExc_TypeError, "The given array is not contiguous");
    return {this->data, this->size()};
  }

  /// As `values()`, but the failure is a fault with this `message`.
  std::span<const T> values_or_fault(const char* message) const {
    require(contiguous, message);
    return values();
  }
};

template <numpy::Element T, std::size_t Rank>
class Argument<Array<T, Rank>> {
 public:
  explicit Argument(PyObject* object) : object_(Object::borrowed(object)) { fields(); }

  Array<T, Rank> get() {
    // Checked once more: converting a later argument may have reshaped or retyped the array.
    const numpy::ArrayObject& source = fields();
    constexpr auto element_size = static_cast<Py_ssize_t>(sizeof(T));
    Array<T, Rank> array;
    array.contiguous = source.contiguous();
    bool addressable = reinterpret_cast<std::uintptr_t>(source.data) % alignof(T) == 0;
    for (std::size_t axis = 0; axis < Rank; ++axis) {
      array.shape[axis] = static_cast<std::size_t>(source.shape[axis]);
      array.strides[axis] = source.strides[axis] / element_size;
      addressable &= source.strides[axis] % element_size == 0;
    }
    if (addressable) {
      array.data = reinterpret_cast<const T*>(source.data);
    } else {
      realign(source, array);
    }
    return array;
  }

  static std::string hint() { return numpy::hint<T>(); }

 private:
  const numpy::ArrayObject& fields() const {
    return numpy::require_array(object_.get(), numpy::dtype_of<T>, Rank);
  }

  /// A field of a packed record or a view at an odd byte offset cannot be read as `T` in place.
  void realign(const numpy::ArrayObject& source, Array<T, Rank>& array) {
    std::size_t count = 1;
    for (std::size_t axis = Rank; axis-- > 0;) {
      array.strides[axis] = static_cast<std::ptrdiff_t>(count);
      count = checked_product(count, array.shape[axis]);
    }
    realigned_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      const char* element = source.data;
      for (std::size_t axis = Rank, rest = i; axis-- > 0; rest /= array.shape[axis]) {
        element += static_cast<Py_ssize_t>(rest % array.shape[axis]) * source.strides[axis];
      }
      std::memcpy(static_cast<void*>(&realigned_[i]), element, sizeof(T));
    }
    array.data = realigned_.data();
  }

  Object object_;
  std::vector<T> realigned_;
};

template <numpy::Element T, std::size_t Rank>
class Argument<Strided<T, Rank>> : public Argument<Array<T, Rank>> {
 public:
  using Argument<Array<T, Rank>>::Argument;
};

template <numpy::Element T>
class Argument<std::span<const T>> : public Argument<Array<T>> {
 public:
  using Argument<Array<T>>::Argument;
  std::span<const T> get() { return Argument<Array<T>>::get().values(); }
};

template <numpy::Element T>
struct Copied : std::vector<T> {};

template <numpy::Element T>
class Argument<Copied<T>> : public Argument<Array<T>> {
 public:
  using Argument<Array<T>>::Argument;
  Copied<T> get() {
    const std::span<const T> values = Argument<Array<T>>::get().values();
    return {{values.begin(), values.end()}};
  }
};

using Reals = std::span<const double>;
using Complexes = std::span<const std::complex<double>>;

}  // namespace quarzen::python

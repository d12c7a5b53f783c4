// From C++ values to Python objects.
//
//   std::vector<T>, Shaped<T, Rank>   an array that takes the buffer over
//   std::span<const T>, std::array    an array holding a copy
//   List<T>, std::tuple               a list, a tuple
//   std::optional<T>                  `None` when empty
#pragma once

#include "python/bind/arguments.hpp"

#include <algorithm>
#include <memory>
#include <span>

#include "python/bind/numpy.hpp"

namespace quarzen::python {

/// The converter of a result of type `T`: `make(value)`, and `hint()` for the stubs.
template <class T>
struct Result;

template <class T>
Object to_python(T&& value) {
  return Result<std::remove_cvref_t<T>>::make(std::forward<T>(value));
}

template <>
struct Result<void> {
  static Object make() { return Object::borrowed(Py_None); }
  static std::string hint() { return "None"; }
};

template <class Number>
requires std::is_arithmetic_v<Number>
struct Result<Number> {
  static Object make(Number value) {
    if constexpr (std::is_same_v<Number, bool>) {
      return Object::borrowed(value ? Py_True : Py_False);
    } else if constexpr (std::is_floating_point_v<Number>) {
      return Object::created(PyFloat_FromDouble(value));
    } else if constexpr (std::is_signed_v<Number>) {
      return Object::created(PyLong_FromLongLong(value));
    } else {
      return Object::created(PyLong_FromUnsignedLongLong(value));
    }
  }
  static std::string hint() { return Argument<Number>::hint(); }
};

template <>
struct Result<Object> {
  static Object make(Object object) { return object; }
  static std::string hint() { return Argument<Object>::hint(); }
};

template <>
struct Result<Bytes> {
  static Object make(const Bytes& bytes) {
    return Object::created(PyBytes_FromStringAndSize(
        reinterpret_cast<const char*>(bytes.data.data()), std::ssize(bytes.data)));
  }
  static std::string hint() { return Argument<Bytes>::hint(); }
};

template <class T>
struct Result<std::optional<T>> {
  static Object make(std::optional<T> value) {
    return value ? to_python(std::move(*value)) : Result<void>::make();
  }
  static std::string hint() { return generic_hint("typing.Optional", {Result<T>::hint()}); }
};

template <class... Items>
struct Result<std::tuple<Items...>> {
  static Object make(std::tuple<Items...> items) {
    // The items come first: making the tuple can start a garbage collection, and with it Python
    // code that frees memory which an item still points into.
    auto made =
        std::apply([](Items&... item) { return std::array{to_python(std::move(item))...}; }, items);
    Object tuple = Object::created(PyTuple_New(std::ssize(made)));
    Py_ssize_t index = 0;
    for (Object& item : made) PyTuple_SET_ITEM(tuple.get(), index++, item.release());
    return tuple;
  }
  static std::string hint() { return generic_hint("tuple", {Result<Items>::hint()...}); }
};

/// Values that Python receives as a list.
template <class T>
struct List {
  std::vector<T> items;
};

template <class Range>
List<typename Range::value_type> list_of(const Range& range) {
  return {{range.begin(), range.end()}};
}

template <class T>
struct Result<List<T>> {
  static Object make(List<T> values) {
    // The items come first, so that no garbage collection meets a list with holes.
    std::vector<Object> made;
    made.reserve(values.items.size());
    for (T& item : values.items) made.push_back(to_python(std::move(item)));
    Object list = Object::created(PyList_New(std::ssize(made)));
    Py_ssize_t index = 0;
    for (Object& item : made) PyList_SET_ITEM(list.get(), index++, item.release());
    return list;
  }
  static std::string hint() { return generic_hint("builtins.list", {Result<T>::hint()}); }
};

/// The base of converters whose result is an array of `T`.
template <numpy::Element T>
struct ArrayResult {
  static std::string hint() { return numpy::hint<T>(); }

 protected:
  static Object copy(std::span<const T> values, std::span<const std::size_t> shape) {
    auto [array, data] = numpy::zeros(numpy::dtype_of<T>, shape);
    std::ranges::copy(values, static_cast<T*>(data));
    return std::move(array);
  }

  static Object adopt(std::vector<T> values, std::span<const std::size_t> shape) {
    // A short vector is copied faster than it is given an owner.
    if (values.size() <= 64) return copy(values, shape);
    auto buffer = std::make_unique<std::vector<T>>(std::move(values));
    Object owner = Object::created(PyCapsule_New(buffer.get(), nullptr, [](PyObject* capsule) {
      delete static_cast<std::vector<T>*>(PyCapsule_GetPointer(capsule, nullptr));
    }));
    return numpy::wrap(numpy::dtype_of<T>, shape, buffer.release()->data(), std::move(owner));
  }
};

/// The elements of an array of several dimensions, the last axis running fastest.
template <numpy::Element T, std::size_t Rank>
struct Shaped {
  std::vector<T> values;
  std::array<std::size_t, Rank> shape;
};

template <numpy::Element T, std::size_t Rank>
struct Result<Shaped<T, Rank>> : ArrayResult<T> {
  static Object make(Shaped<T, Rank> array) {
    return ArrayResult<T>::adopt(std::move(array.values), array.shape);
  }
};

template <numpy::Element T>
struct Result<std::vector<T>> : ArrayResult<T> {
  static Object make(std::vector<T> values) {
    const std::array shape{values.size()};
    return ArrayResult<T>::adopt(std::move(values), shape);
  }
};

template <numpy::Element T, std::size_t Extent>
struct Result<std::span<const T, Extent>> : ArrayResult<T> {
  static Object make(std::span<const T> values) {
    return ArrayResult<T>::copy(values, std::array{values.size()});
  }
};

template <numpy::Element T, std::size_t Size>
struct Result<std::array<T, Size>> : Result<std::span<const T>> {};

template <numpy::Element T, std::size_t Rows, std::size_t Columns>
struct Result<std::array<std::array<T, Columns>, Rows>> : ArrayResult<T> {
  static Object make(const std::array<std::array<T, Columns>, Rows>& rows) {
    std::array<T, Rows * Columns> flat;
    for (auto next = flat.begin(); const auto& row : rows) next = std::ranges::copy(row, next).out;
    return ArrayResult<T>::copy(flat, std::array{Rows, Columns});
  }
};

template <>
struct Result<numpy::ReusedArray> : ArrayResult<double> {
  static Object make(const numpy::ReusedArray& array) { return array.object(); }
};

}  // namespace quarzen::python

// From Python objects to C++ values: numbers, flags and containers.
#pragma once

#include "python/bind/object.hpp"

#include <array>
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "support/fault.hpp"

namespace quarzen::python {

/// The converter of a parameter of type `T`, in two steps:
///
/// - the constructor checks the object and may run Python code (`__float__`, `__index__`, ...);
/// - `get()`, called once all arguments are converted, yields the value and runs no Python code,
///   so a pointer that it takes into an array stays good. The value may refer to the converter.
///
/// `hint()` is the parameter's type in the stubs. A new kind of parameter usually derives from an
/// existing converter and gives it another `get()`.
template <class T>
class Argument;

/// Converts an object in one go, for a `T` that owns its data.
template <class T>
T convert(PyObject* object) {
  return Argument<T>(object).get();
}

/// The hint of a generic type, such as "typing.Mapping[K, V]".
std::string generic_hint(const char* name, const std::vector<std::string>& parameters);

/// The base of converters that have their value at once.
template <class T>
class ValueArgument {
 public:
  T get() { return std::move(value_); }

 protected:
  explicit ValueArgument(T value) : value_(std::move(value)) {}

 private:
  T value_;
};

template <>
class Argument<double> : public ValueArgument<double> {
 public:
  explicit Argument(PyObject* object);
  static std::string hint() { return "builtins.float"; }
};

/// A Python or NumPy boolean and nothing else: an integer is refused.
template <>
class Argument<bool> : public ValueArgument<bool> {
 public:
  explicit Argument(PyObject* object);
  static std::string hint() { return "builtins.bool"; }
};

/// Whether `object` is a Python or NumPy boolean.
bool is_bool(PyObject* object);

std::uint64_t as_unsigned(PyObject* object);

/// Reads a C long of 32 bits, the width that it has on Windows, so that a value fails in the same
/// way on every platform: beyond it with the interpreter's own `OverflowError`.
std::int32_t as_long(PyObject* object);

/// Anything with `__index__`; `OverflowError` outside the range of `Integer`.
template <std::integral Integer>
class Argument<Integer> : public ValueArgument<Integer> {
 public:
  explicit Argument(PyObject* object) : ValueArgument<Integer>(read(object)) {}
  static std::string hint() { return "builtins.int"; }

 private:
  static Integer read(PyObject* object) {
    if constexpr (std::is_unsigned_v<Integer> && sizeof(Integer) > 1) {
      return narrow(as_unsigned(object));
    } else {
      return narrow(as_long(object));
    }
  }

  static Integer narrow(auto value) {
    if (!std::in_range<Integer>(value)) {
      raise(PyExc_OverflowError, "out of range integral type conversion attempted");
    }
    return static_cast<Integer>(value);
  }
};

template <>
class Argument<Object> : public ValueArgument<Object> {
 public:
  explicit Argument(PyObject* object) : ValueArgument(Object::borrowed(object)) {}
  static std::string hint() { return "typing.Any"; }
};

/// The contents of a `bytes` object, as a parameter or a result.
struct Bytes {
  std::vector<std::uint8_t> data;
};

template <>
class Argument<Bytes> : public ValueArgument<Bytes> {
 public:
  explicit Argument(PyObject* object);
  static std::string hint() { return "bytes"; }
};

template <class T>
class Argument<std::optional<T>> {
 public:
  explicit Argument(PyObject* object) {
    if (object != Py_None) value_.emplace(object);
  }
  std::optional<T> get() { return value_ ? std::optional<T>(value_->get()) : std::nullopt; }
  static std::string hint() { return generic_hint("typing.Optional", {Argument<T>::hint()}); }

 private:
  std::optional<Argument<T>> value_;
};

/// Raises `TypeError` unless `object` is a sequence other than a string.
void require_sequence(PyObject* object);

/// Any sequence but a string.
template <class T>
class Argument<std::vector<T>> {
 public:
  explicit Argument(PyObject* object) {
    require_sequence(object);
    const Py_ssize_t expected = PySequence_Size(object);
    if (expected < 0) PyErr_Clear();
    if (expected > 0) items_.reserve(static_cast<std::size_t>(expected));
    const Object iterator = Object::returned(PyObject_GetIter(object));
    while (PyObject* item = PyIter_Next(iterator.get())) {
      items_.emplace_back(Object::returned(item).get());
    }
    if (PyErr_Occurred()) throw PythonError{};
  }

  std::vector<T> get() {
    std::vector<T> values;
    values.reserve(items_.size());
    for (Argument<T>& item : items_) values.push_back(item.get());
    return values;
  }

  static std::string hint() { return generic_hint("typing.Sequence", {Argument<T>::hint()}); }

 private:
  std::vector<Argument<T>> items_;
};

/// Fills `values` from a sequence of exactly that many numbers (`ValueError` otherwise).
void read_fixed_sequence(PyObject* object, double* values, std::size_t size);

template <std::size_t Size>
class Argument<std::array<double, Size>> {
 public:
  explicit Argument(PyObject* object) { read_fixed_sequence(object, values_.data(), Size); }
  std::array<double, Size> get() { return values_; }
  static std::string hint() { return Argument<std::vector<double>>::hint(); }

 private:
  std::array<double, Size> values_{};
};

/// Raises `TypeError` unless `object` is a tuple of `size` items.
void require_tuple(PyObject* object, std::size_t size);

template <class... Items>
class Argument<std::tuple<Items...>> {
 public:
  explicit Argument(PyObject* object) : items_(read(object, std::index_sequence_for<Items...>{})) {}

  std::tuple<Items...> get() {
    return std::apply([](auto&... item) { return std::tuple<Items...>{item.get()...}; }, items_);
  }

  static std::string hint() { return generic_hint("tuple", {Argument<Items>::hint()...}); }

 private:
  template <std::size_t... Index>
  static auto read(PyObject* object, std::index_sequence<Index...>) {
    require_tuple(object, sizeof...(Items));
    return std::tuple<Argument<Items>...>{Argument<Items>(PyTuple_GET_ITEM(object, Index))...};
  }

  std::tuple<Argument<Items>...> items_;
};

/// A `dict` or a subclass of it.
template <class Key, class Value>
class Argument<std::map<Key, Value>> {
 public:
  explicit Argument(PyObject* object) {
    if (!PyDict_Check(object)) raise_wrong_type(object, "a dict");
    const Py_ssize_t size = PyDict_GET_SIZE(object);
    entries_.reserve(static_cast<std::size_t>(size));
    PyObject *key, *value;
    for (Py_ssize_t position = 0; PyDict_Next(object, &position, &key, &value);) {
      require(std::ssize(entries_) < size, "dictionary keys changed during iteration");
      // A key's __index__ may take the entry out of the dictionary.
      const Object held_key = Object::borrowed(key), held_value = Object::borrowed(value);
      const Key converted = convert<Key>(key);
      entries_.emplace_back(converted, Argument<Value>(value));
      require(PyDict_GET_SIZE(object) == size, "dictionary changed size during iteration");
    }
  }

  std::map<Key, Value> get() {
    std::map<Key, Value> values;
    for (auto& [key, value] : entries_) values.insert_or_assign(key, value.get());
    return values;
  }

  static std::string hint() {
    return generic_hint("typing.Mapping", {Argument<Key>::hint(), Argument<Value>::hint()});
  }

 private:
  std::vector<std::pair<Key, Argument<Value>>> entries_;
};

}  // namespace quarzen::python

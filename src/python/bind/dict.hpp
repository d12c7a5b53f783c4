// A Python dictionary with string keys and values of mixed kinds, as used for pickled state.
#pragma once

#include "python/bind/results.hpp"

namespace quarzen::python {

class Dict {
 public:
  Dict() : dict_(Object::created(PyDict_New())) {}

  explicit Dict(PyObject* object) : dict_(Object::borrowed(object)) {
    if (!PyDict_Check(object)) raise_wrong_type(object, "a dict");
  }

  template <class T>
  void set(const char* key, T&& value) {
    check(PyDict_SetItemString(dict_.get(), key, to_python(std::forward<T>(value)).get()));
  }

  /// The value of `key` as a `T` that owns its data, or nothing if the key is absent.
  template <class T>
  std::optional<T> find(const char* key) const {
    const Object name = Object::created(PyUnicode_FromString(key));
    PyObject* value = PyDict_GetItemWithError(dict_.get(), name.get());
    if (value) return convert<T>(Object::borrowed(value).get());
    if (PyErr_Occurred()) throw PythonError{};
    return std::nullopt;
  }

  /// As `find`, but an absent key is a fault.
  template <class T>
  T get(const char* key) const {
    if (std::optional<T> value = find<T>(key)) return std::move(*value);
    throw Fault(std::string("an absent value was taken: the state has no key '") + key + "'");
  }

  const Object& object() const { return dict_; }

 private:
  Object dict_;
};

template <>
class Argument<Dict> : public ValueArgument<Dict> {
 public:
  explicit Argument(PyObject* object) : ValueArgument(Dict(object)) {}
  static std::string hint() { return "dict"; }
};

}  // namespace quarzen::python

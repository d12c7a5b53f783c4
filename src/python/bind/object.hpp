// Owned references to Python objects, and the bridge between Python's errors and C++ exceptions.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <exception>
#include <type_traits>
#include <utility>

namespace quarzen::python {

/// A Python exception is pending; it travels up the C++ stack as this.
struct PythonError : std::exception {};

/// Sets a Python exception, with the format rules of `PyErr_Format`, and throws `PythonError`.
template <class... Values>
[[noreturn]] void raise(PyObject* type, const char* format, Values... values) {
  PyErr_Format(type, format, values...);
  throw PythonError{};
}

/// Raises the `TypeError` for an argument that is not of the `expected` kind.
[[noreturn]] void raise_wrong_type(PyObject* given, const char* expected);

/// Passes on the error of an interpreter call that reports failure by a negative status.
inline void check(int status) {
  if (status < 0) throw PythonError{};
}

/// One strong reference, or none. The interpreter lock must be held to copy or destroy it.
class Object {
 public:
  Object() = default;
  Object(const Object& other) : pointer_(Py_XNewRef(other.pointer_)) {}
  Object(Object&& other) noexcept : pointer_(other.release()) {}
  Object& operator=(Object other) noexcept {
    std::swap(pointer_, other.pointer_);
    return *this;
  }
  ~Object() { Py_XDECREF(pointer_); }

  /// Adds a reference to an object that someone else holds.
  static Object borrowed(PyObject* pointer) { return Object(Py_NewRef(pointer)); }

  /// Takes over the result of a call that may raise, and passes its error on.
  static Object returned(PyObject* pointer) {
    if (!pointer) throw PythonError{};
    return Object(pointer);
  }

  /// Takes over a newly made object. If there is none, prints the reason and faults.
  static Object created(PyObject* pointer);

  static Object import(const char* module) { return returned(PyImport_ImportModule(module)); }

  Object attribute(const char* name) const {
    return returned(PyObject_GetAttrString(pointer_, name));
  }

  PyObject* get() const { return pointer_; }
  PyObject* release() { return std::exchange(pointer_, nullptr); }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  explicit Object(PyObject* pointer) : pointer_(pointer) {}

  PyObject* pointer_ = nullptr;
};

/// Sets the Python exception that stands for `error`.
void set_python_error(const std::exception& error);

/// Runs `body` on behalf of the interpreter: an exception becomes a Python error and `failure`.
template <class Body, class Status = std::invoke_result_t<Body>>
Status guarded(Body body, std::type_identity_t<Status> failure = nullptr) {
  try {
    return body();
  } catch (const std::exception& error) {
    set_python_error(error);
    return failure;
  }
}

}  // namespace quarzen::python

/*
 * Turns C++ exceptions into pending Python errors, and failed interpreter calls into C++
 * exceptions.
 */
#include "python/bind/object.hpp"

#include <new>
#include <stdexcept>

#include "support/fault.hpp"

namespace quarzen::python {
namespace {

void set_fault(const char* message) {
  static PyObject* type = nullptr;
  if (!type) {
    // Deriving from `BaseException` keeps a plain `except Exception` from catching it. If creation
    // fails, that error stays pending instead.
    type = PyErr_NewExceptionWithDoc(
        "quarzen.Fault", "A call broke its contract: a wrong length, index or order of calls.",
        PyExc_BaseException, nullptr);
  }
  if (type) PyErr_SetString(type, message);
}

template <class Error>
bool is(const std::exception& error) {
  return dynamic_cast<const Error*>(&error) != nullptr;
}

}  // namespace

void raise_wrong_type(PyObject* given, const char* expected) {
  raise(PyExc_TypeError, "'%s' object cannot be converted to %s", Py_TYPE(given)->tp_name,
        expected);
}

Object Object::created(PyObject* pointer) {
  if (!pointer) {
    // Printing also clears the pending error, so the fault travels up alone.
    PyErr_PrintEx(0);
    throw Fault("Python API call failed");
  }
  return Object(pointer);
}

void set_python_error(const std::exception& error) {
  // The Python error is already pending, and setting another would replace it.
  if (is<PythonError>(error)) return;
  if (is<InvalidValue>(error)) {
    PyErr_SetString(PyExc_ValueError, error.what());
  } else if (is<CorruptState>(error)) {
    PyErr_SetString(PyExc_RuntimeError, error.what());
  } else if (is<std::length_error>(error) || is<std::bad_array_new_length>(error)) {
    // `bad_array_new_length` derives from `bad_alloc`, so it must be tested first or it would
    // become a `MemoryError`.
    set_fault("capacity overflow");
  } else if (is<std::bad_alloc>(error)) {
    PyErr_NoMemory();
  } else {
    set_fault(error.what());
  }
}

}  // namespace quarzen::python

/*
 * Checks Python objects and reads them into C++ values for the converters declared in the header.
 * Failures leave as exceptions: `checked` passes on an error that the interpreter has already set,
 * while the other tests raise their own. Several conversions can run Python code, so lengths are
 * tested before items are read.
 */
#include "python/bind/arguments.hpp"

#include <string_view>

namespace quarzen::python {
namespace {

/// The interpreter's number conversions answer -1 both for the value and for an error.
template <class Number>
Number checked(Number value) {
  // A genuine -1 passes because no error is pending, which must also hold on entry.
  if (value == static_cast<Number>(-1) && PyErr_Occurred()) throw PythonError{};
  return value;
}

bool read_bool(PyObject* object) {
  if (!is_bool(object)) raise_wrong_type(object, "a bool");
  return checked(PyObject_IsTrue(object)) != 0;
}

Bytes read_bytes(PyObject* object) {
  if (!PyBytes_Check(object)) raise_wrong_type(object, "bytes");
  // The size, not a terminator, ends the copy, so zero bytes inside are kept.
  const char* first = PyBytes_AS_STRING(object);
  return {{first, first + PyBytes_GET_SIZE(object)}};
}

}  // namespace

std::string generic_hint(const char* name, const std::vector<std::string>& parameters) {
  std::string hint = name;
  const char* separator = "[";
  for (const std::string& parameter : parameters) {
    // The first round yields "[" and later ones ", ", so "tuple" with A and B becomes "tuple[A,
    // B]".
    hint.append(std::exchange(separator, ", ")).append(parameter);
  }
  return hint + "]";
}

Argument<double>::Argument(PyObject* object) : ValueArgument(checked(PyFloat_AsDouble(object))) {}

Argument<bool>::Argument(PyObject* object) : ValueArgument(read_bool(object)) {}

Argument<Bytes>::Argument(PyObject* object) : ValueArgument(read_bytes(object)) {}

bool is_bool(PyObject* object) {
  if (PyBool_Check(object)) return true;
  // NumPy's boolean does not derive from Python's, so it is recognised by its type name.
  const std::string_view type = Py_TYPE(object)->tp_name;
  return type == "numpy.bool_" || type == "numpy.bool";
}

std::uint64_t as_unsigned(PyObject* object) {
  // `PyNumber_Index` turns away floats; the temporary `Object` holds its result until the
  // conversion is done.
  return checked(PyLong_AsUnsignedLongLong(Object::returned(PyNumber_Index(object)).get()));
}

std::int32_t as_long(PyObject* object) {
  const long value = checked(PyLong_AsLong(object));
  // Where a C long has 64 bits, 2147483648 gets past the interpreter and is stopped here.
  if (!std::in_range<std::int32_t>(value)) {
    raise(PyExc_OverflowError, "Python int too large to convert to C long");
  }
  return static_cast<std::int32_t>(value);
}

void require_sequence(PyObject* object) {
  // A string is itself a sequence, so it needs its own test.
  if (PyUnicode_Check(object) || !PySequence_Check(object)) {
    raise_wrong_type(object, "a list of values");
  }
}

void read_fixed_sequence(PyObject* object, double* values, std::size_t size) {
  if (!PySequence_Check(object)) raise_wrong_type(object, "a sequence");
  const Py_ssize_t given = checked(PySequence_Size(object));
  if (std::cmp_not_equal(given, size)) {
    raise(PyExc_ValueError, "expected a sequence of length %zu (got %zd)", size, given);
  }
  // The bound is the length tested above, so a sequence that grows during a conversion cannot
  // overrun `values`.
  for (Py_ssize_t i = 0; i < given; ++i) {
    values[i] = convert<double>(Object::returned(PySequence_GetItem(object, i)).get());
  }
}

void require_tuple(PyObject* object, std::size_t size) {
  if (!PyTuple_Check(object)) raise_wrong_type(object, "a tuple");
  if (std::cmp_not_equal(PyTuple_GET_SIZE(object), size)) {
    raise(PyExc_TypeError, "expected a tuple of length %zu (got %zd)", size,
          PyTuple_GET_SIZE(object));
  }
}

}  // namespace quarzen::python

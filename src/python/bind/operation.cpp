/*
 * Sorts the arguments of a Python call into slots, one per parameter, and words the `TypeError`
 * for calls that do not fit. Both `bind` overloads take the same three steps: positional arguments
 * fill the slots from the front, keywords go into slots that are still null, and defaults fill the
 * rest. A null slot means "not given yet" throughout, so the order of the steps matters. The slots
 * take no references of their own, so the arguments and the operation record must outlive their
 * use.
 */
#include "python/bind/operation.hpp"

#include <algorithm>

namespace quarzen::python {
namespace {

using Slots = std::span<PyObject*>;

void bind_positional(const Operation& operation, PyObject* const* arguments, Py_ssize_t count,
                     Slots slots) {
  if (count > std::ssize(slots)) {
    // With three parameters, one of them with a default, `required` is 2 and the message says
    // "from 2 to 3"; without defaults it says just "3".
    const auto required = std::ranges::count_if(
        operation.parameters, [](const Parameter& parameter) { return !parameter.default_value; });
    std::string accepted = std::to_string(slots.size());
    if (required < std::ssize(slots)) {
      accepted = "from " + std::to_string(required) + " to " + accepted;
    }
    raise(PyExc_TypeError, "%s takes %s positional arguments but %zd %s given",
          operation.full_name().c_str(), accepted.c_str(), count, count == 1 ? "was" : "were");
  }
  // `raise` must not return, or a larger count would write past the slots here. Slots from `count`
  // on stay null for the later steps.
  std::copy_n(arguments, count, slots.begin());
}

void bind_keyword(const Operation& operation, PyObject* name, PyObject* value, Slots slots) {
  if (!PyUnicode_Check(name)) raise(PyExc_TypeError, "keywords must be strings");
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (PyUnicode_CompareWithASCIIString(name, operation.parameters[i].name) != 0) continue;
    // Already filled by position or by an earlier keyword: `f(1, a=2)` ends here if `a` is the
    // first parameter.
    if (slots[i]) {
      raise(PyExc_TypeError, "%s got multiple values for argument '%U'",
            operation.full_name().c_str(), name);
    }
    slots[i] = value;
    return;
  }
  raise(PyExc_TypeError, "%s got an unexpected keyword argument '%U'",
        operation.full_name().c_str(), name);
}

/// 'a'; 'a' and 'b'; 'a', 'b', and 'c'.
std::string enumerate(const std::vector<const char*>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += names.size() > 2 ? ", " : " ";
    if (i > 0 && i + 1 == names.size()) text += "and ";
    text.append("'").append(names[i]).append("'");
  }
  return text;
}

void bind_defaults(const Operation& operation, Slots slots) {
  std::vector<const char*> missing;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i]) slots[i] = operation.parameters[i].default_value.get();
    // Still null after the default was tried, so the parameter is required. The names are gathered
    // first so that one message lists them all.
    if (!slots[i]) missing.push_back(operation.parameters[i].name);
  }
  if (!missing.empty()) {
    raise(PyExc_TypeError, "%s missing %zu required positional %s: %s",
          operation.full_name().c_str(), missing.size(),
          missing.size() == 1 ? "argument" : "arguments", enumerate(missing).c_str());
  }
}

/// The pending exception as an object; it is no longer pending afterwards.
Object take_exception() {
  PyObject *type, *value, *traceback;
  PyErr_Fetch(&type, &value, &traceback);
  // The fetched value need not be an exception instance yet; normalizing makes it one, which
  // `blame_argument` needs for reading and setting the cause.
  PyErr_NormalizeException(&type, &value, &traceback);
  Py_XDECREF(type);
  Py_XDECREF(traceback);
  return Object::returned(value);
}

}  // namespace

Parameter& Parameter::operator=(double value) {
  default_value = Object::created(PyFloat_FromDouble(value));
  return *this;
}

Parameter& Parameter::operator=(bool value) {
  default_value = Object::borrowed(value ? Py_True : Py_False);
  return *this;
}

Parameter& Parameter::operator=(std::nullopt_t) {
  default_value = Object::borrowed(Py_None);
  return *this;
}

std::string Parameter::default_text() const {
  const Object repr = Object::returned(PyObject_Repr(default_value.get()));
  const char* text = PyUnicode_AsUTF8(repr.get());
  if (!text) throw PythonError{};
  // The text belongs to `repr`, so it is copied into the returned string before `repr` is
  // released.
  return text;
}

std::string Operation::full_name() const {
  return (class_name ? std::string(class_name) + "." : "") + name + "()";
}

void Operation::bind(PyObject* const* arguments, Py_ssize_t n_positional, PyObject* keyword_names,
                     Slots slots) const {
  bind_positional(*this, arguments, n_positional, slots);
  for (Py_ssize_t i = 0; keyword_names && i < PyTuple_GET_SIZE(keyword_names); ++i) {
    // Keyword values follow the positional ones in the same array: for `f(1, b=2)`, `n_positional`
    // is 1 and the value of `b` is `arguments[1]`.
    bind_keyword(*this, PyTuple_GET_ITEM(keyword_names, i), arguments[n_positional + i], slots);
  }
  bind_defaults(*this, slots);
}

void Operation::bind(PyObject* positional, PyObject* keywords, Slots slots) const {
  bind_positional(*this, PySequence_Fast_ITEMS(positional), PyTuple_GET_SIZE(positional), slots);
  PyObject *keyword, *value;
  for (Py_ssize_t position = 0; keywords && PyDict_Next(keywords, &position, &keyword, &value);) {
    bind_keyword(*this, keyword, value, slots);
  }
  bind_defaults(*this, slots);
}

void blame_argument(const Parameter& parameter) {
  // Compares by identity, so subclasses of `TypeError` stay as they are, and so does the case of
  // no pending error.
  if (PyErr_Occurred() != PyExc_TypeError) return;
  const Object original = take_exception();
  PyErr_Format(PyExc_TypeError, "argument '%s': %S", parameter.name, original.get());
  const Object named = take_exception();
  // `PyException_GetCause` returns a new reference and `PyException_SetCause` takes it over, so
  // `cause` needs no release here.
  if (PyObject* cause = PyException_GetCause(original.get())) {
    PyException_SetCause(named.get(), cause);
  }
  PyErr_SetObject(PyExceptionInstance_Class(named.get()), named.get());
}

}  // namespace quarzen::python

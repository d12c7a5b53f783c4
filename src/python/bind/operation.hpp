// The records that describe the Python interface. The method tables, text signatures, docstrings
// and type stubs are all made from them.
#pragma once

#include "python/bind/object.hpp"

#include <cstddef>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quarzen::python {

/// Builds a type's text for the stubs.
using Hint = std::string (*)();

/// A positional-or-keyword parameter: "name", or `arg("name") = default`.
struct Parameter {
  Parameter(const char* parameter_name) : name(parameter_name) {}

  Parameter& operator=(double value);
  Parameter& operator=(bool value);
  Parameter& operator=(std::nullopt_t);

  /// The default as Python source; the parameter must have one.
  std::string default_text() const;

  const char* name;
  Object default_value;  ///< Empty for a required parameter.
  Hint hint = nullptr;
};

inline Parameter arg(const char* name) { return name; }

struct Operation {
  enum class Kind { function, method, static_method, constructor, getter, setter };

  /// A C entry point; its true type follows from `kind` and from whether there are parameters.
  using Entry = void (*)();

  Kind kind;
  const char* class_name;  ///< Null for a module function.
  const char* name;
  std::vector<Parameter> parameters;
  Hint result;
  const char* doc;
  Entry entry;

  /// The name in messages, such as "PyKoraProps.forward()".
  std::string full_name() const;

  /// Sorts the arguments of a fast call into `slots`, which start out null, one per parameter.
  /// Defaults are filled in; surplus, unknown, repeated and missing arguments raise `TypeError`.
  void bind(PyObject* const* arguments, Py_ssize_t n_positional, PyObject* keyword_names,
            std::span<PyObject*> slots) const;

  /// The same for a call that passes a tuple and an optional dictionary.
  void bind(PyObject* positional, PyObject* keywords, std::span<PyObject*> slots) const;
};

/// Names `parameter` in the pending Python error, if that is exactly a `TypeError`.
void blame_argument(const Parameter& parameter);

// The entry points find their record by address, so records live in lists and never move.

struct ClassRecord {
  const char* name;
  const char* doc;
  std::size_t instance_size;
  destructor destroy;
  PyTypeObject** type;           ///< Where the class object is kept.
  std::list<Operation> members;  ///< The constructor first.
};

struct ModuleRecord {
  const char* name;
  std::list<ClassRecord> classes;
  std::list<Operation> functions;
};

}  // namespace quarzen::python

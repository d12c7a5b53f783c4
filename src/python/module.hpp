// The module object: one per process, for one interpreter.
#pragma once

#include "python/bind/object.hpp"

namespace quarzen::python {

/// A new reference to the module, built at the first call; null with a Python error set.
PyObject* import_module();

}  // namespace quarzen::python

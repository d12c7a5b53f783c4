// Turning the records of the interface into live modules, classes and functions.
#pragma once

#include "python/bind/operation.hpp"

namespace quarzen::python {

/// Adds a submodule for each record to `package`, then enters them all in `sys.modules`, so that
/// they can be imported although the package is a single file.
void assemble_module(const Object& package, const std::list<ModuleRecord>& submodules);

}  // namespace quarzen::python

// The submodule quarzen.color.
#pragma once

#include "python/bind/declare.hpp"

namespace quarzen::python {

void declare_color(Module& module);

}  // namespace quarzen::python

// The whole Python interface, as records.
#pragma once

#include "python/bind/declare.hpp"

namespace quarzen::python {

void declare_color(Module& module);
void declare_koraprops(Module& module);
void declare_merit_evaluator(Module& module);
void declare_substrate_functions(Module& module);
void declare_filter_functions(Module& module);
void declare_amplitude_functions(Module& module);

/// The submodules of `quarzen` in the order of registration; declared at the first call.
const std::list<ModuleRecord>& submodules();

}  // namespace quarzen::python

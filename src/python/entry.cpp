// The one exported symbol. Only this file is compiled for a baseline processor, so it must not
// call anything of the rest, not even an inline function, before it has looked at the processor.
#include "python/module.hpp"

PyMODINIT_FUNC PyInit_quarzen() {
#if defined(__x86_64__)
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) {
    PyErr_SetString(PyExc_ImportError, "quarzen needs a processor with AVX2 and FMA");
    return nullptr;
  }
#endif
  return quarzen::python::import_module();
}

#include "python/module.hpp"

#include <atomic>
#include <cstdint>
#include <mutex>

#include "python/bind/assemble.hpp"
#include "python/interface.hpp"

namespace quarzen::python {
namespace {

/// The classes and the NumPy table are process-wide, so they can serve one interpreter only.
void claim_interpreter() {
  static std::atomic<std::int64_t> owner_interpreter_id = -1;
  const std::int64_t id = PyInterpreterState_GetID(PyInterpreterState_Get());
  if (id == -1) throw PythonError{};
  std::int64_t owner = -1;
  if (!owner_interpreter_id.compare_exchange_strong(owner, id) && owner != id) {
    raise(PyExc_ImportError, "quarzen does not support sub-interpreters");
  }
}

/// Waits without the interpreter lock, which the thread that holds `mutex` needs to finish.
std::unique_lock<std::mutex> lock_yielding(std::mutex& mutex) {
  PyThreadState* thread = PyEval_SaveThread();
  std::unique_lock lock(mutex);
  PyEval_RestoreThread(thread);
  return lock;
}

Object build_module() {
  static PyModuleDef definition{
      PyModuleDef_HEAD_INIT, "quarzen", "quarzen Python module", 0, {}, {}, {}, {}, {}};
  Object module = Object::returned(PyModule_Create(&definition));
  assemble_module(module, submodules());
  return module;
}

}  // namespace

PyObject* import_module() {
  return guarded([] {
    static std::mutex building;
    static PyObject* module_cell = nullptr;
    claim_interpreter();
    const std::unique_lock lock = lock_yielding(building);
    if (!module_cell) module_cell = build_module().release();
    return Py_NewRef(module_cell);
  });
}

}  // namespace quarzen::python

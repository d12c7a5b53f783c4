// Long work without the interpreter lock, and calls back into Python from any of its threads.
#pragma once

#include "python/bind/results.hpp"

#include <unistd.h>

namespace quarzen::python {

/// Runs interpreter calls that may have to wait for the lock, and that throw nothing.
///
/// Once the interpreter is shutting down, it ends any other thread that asks for the lock by
/// unwinding its stack, which C++ frames do not survive. Such a thread sleeps here instead, until
/// the process is gone.
template <class Calls>
auto sleep_if_ended(Calls calls) noexcept {
  try {
    return calls();
  } catch (...) {
    for (;;) pause();
  }
}

/// Lets other Python threads run while it lives. No Python object may be touched meanwhile.
class ReleasedLock {
 public:
  ReleasedLock() = default;
  ReleasedLock(const ReleasedLock&) = delete;
  ~ReleasedLock() {
    sleep_if_ended([this] { PyEval_RestoreThread(state_); });
  }

 private:
  PyThreadState* state_ = PyEval_SaveThread();
};

/// Holds the interpreter lock while it lives, on any thread.
class HeldLock {
 public:
  HeldLock() = default;
  HeldLock(const HeldLock&) = delete;
  ~HeldLock() {
    sleep_if_ended([this] { PyGILState_Release(state_); });
  }

 private:
  PyGILState_STATE state_ = sleep_if_ended(PyGILState_Ensure);
};

/// Shows the pending exception through `sys.excepthook` and clears it. Unlike `PyErr_PrintEx`, it
/// does not take a `SystemExit` as an order to end the process.
inline void print_exception() {
  PyObject *type, *value, *traceback;
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  if (!traceback) traceback = Py_NewRef(Py_None);
  PyException_SetTraceback(value, traceback);

  PyObject* hook = Py_XNewRef(PySys_GetObject("excepthook"));
  PyObject* shown =
      hook ? PyObject_CallFunctionObjArgs(hook, type, value, traceback, nullptr) : nullptr;
  if (!shown) {
    PyErr_Clear();
    PyErr_Display(type, value, traceback);
  }
  for (PyObject* reference : {shown, hook, type, value, traceback}) Py_XDECREF(reference);
}

/// Calls `callable` from a thread that need not hold the lock, and tells whether it answered
/// `True`. What it raises is printed and goes no further. During shutdown it is not called.
template <class... Values>
bool call_back(const Object& callable, Values... values) {
  if (!Py_IsInitialized()) return false;
  const HeldLock lock;
  const Object arguments = to_python(std::tuple(std::move(values)...));
  return sleep_if_ended([&] {
    PyObject* answer = PyObject_CallObject(callable.get(), arguments.get());
    const bool agreed = answer && is_bool(answer) && PyObject_IsTrue(answer) > 0;
    if (PyErr_Occurred()) print_exception();
    Py_XDECREF(answer);
    return agreed;
  });
}

}  // namespace quarzen::python

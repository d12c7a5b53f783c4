// C++ values that live inside Python objects, and the borrows that guard them.
#pragma once

#include "python/bind/results.hpp"

#include <atomic>

namespace quarzen::python {

/// A type that is bound as a Python class names that class.
template <class T>
concept Bound = requires {
  T::python_name;
};

/// The memory of a Python object of a bound class.
template <Bound T>
struct Instance {
  PyObject header;
  std::atomic<std::int64_t> borrows;  ///< The number of shared borrows; -1 for an exclusive one.
  T* value;                           ///< Null in an object whose constructor was bypassed.

  /// The class object, from the import on.
  static inline PyTypeObject* type = nullptr;

  static Object create(PyTypeObject* of_type, T&& contents) {
    auto owned = std::make_unique<T>(std::move(contents));
    Object object = Object::created(of_type->tp_alloc(of_type, 0));
    auto* instance = reinterpret_cast<Instance*>(object.get());
    std::construct_at(&instance->borrows, 0);
    instance->value = owned.release();
    return object;
  }

  static void destroy(PyObject* object) {
    PyTypeObject* of_type = Py_TYPE(object);
    delete reinterpret_cast<Instance*>(object)->value;
    of_type->tp_free(object);
    Py_DECREF(of_type);
  }
};

template <Bound T>
struct Result<T> {
  static Object make(T value) { return Instance<T>::create(Instance<T>::type, std::move(value)); }
  static std::string hint() { return T::python_name; }
};

/// Access to an object for one call: shared for a const `Self`, otherwise exclusive.
///
/// This is no lock. It stops Python code that runs in the middle of a call, such as an argument's
/// `__float__`, from changing the object under that call, and it fails rather than waits.
template <class Self>
class Borrow {
  using Held = Instance<std::remove_const_t<Self>>;
  static constexpr bool shared = std::is_const_v<Self>;

 public:
  explicit Borrow(PyObject* object) : instance_(reinterpret_cast<Held*>(object)) {
    if (!PyObject_TypeCheck(object, Held::type) || !instance_->value) {
      raise_wrong_type(object, Self::python_name);
    }
    std::int64_t seen = instance_->borrows;
    do {
      if (shared && seen < 0) raise(PyExc_RuntimeError, "Already mutably borrowed");
      if (!shared && seen != 0) raise(PyExc_RuntimeError, "Already borrowed");
    } while (!instance_->borrows.compare_exchange_weak(seen, shared ? seen + 1 : -1));
  }

  Borrow(const Borrow&) = delete;
  Borrow& operator=(const Borrow&) = delete;
  ~Borrow() { instance_->borrows += shared ? -1 : 1; }

  Self& operator*() const { return *instance_->value; }

 private:
  Held* instance_;
};

/// What `__reduce__` names to rebuild a `T`: its class's `_from_pickle`, found as pickle will.
template <Bound T>
Object unpickler() {
  return Object::import("quarzen.optical").attribute(T::python_name).attribute("_from_pickle");
}

}  // namespace quarzen::python

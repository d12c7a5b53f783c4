/*
 * Checks, creates and wraps NumPy arrays through a table of pointers fetched from the imported
 * NumPy at run time. Each operation goes through `api`, which loads the table on first use and
 * casts one slot to the type the caller names. That type must match the slot, since nothing checks
 * it.
 */
#include "python/bind/numpy.hpp"

#include <cstdlib>

namespace quarzen::python::numpy {
namespace {

/// The slots of the API table that are used here.
enum Slot {
  // This entry is the array type object itself; the other slots hold functions.
  array_type = 2,
  descr_from_type = 45,
  new_from_descr = 94,
  equiv_types = 182,
  new_zeros = 183,
  set_base_object = 282,
};

// Includes the 0x400 that `writeable()` tests and one of the two bits that `contiguous()` accepts.
constexpr int c_ordered_aligned_writeable = 0x501;

void** load_table() {
  const Object version = Object::import("numpy").attribute("__version__");
  const char* text = PyUnicode_AsUTF8(version.get());
  if (!text) throw PythonError{};
  // `atoi` stops at the first dot, so "1.26.4" gives 1 and selects the older module path.
  const char* core = std::atoi(text) >= 2 ? "numpy._core.multiarray" : "numpy.core.multiarray";
  const Object capsule = Object::import(core).attribute("_ARRAY_API");
  void* table = PyCapsule_GetPointer(capsule.get(), nullptr);
  if (!table) throw PythonError{};
  return static_cast<void**>(table);
}

template <class Target>
Target* api(Slot slot) {
  // Not a guarded initialiser: the import may release the interpreter lock, and a thread that
  // then waited for the guard while holding the lock would never give it back.
  static void** table = nullptr;
  // Each `Target` has its own `table`, so loading happens once per signature. If it throws, the
  // pointer stays null and the next call tries again.
  if (!table) table = load_table();
  return reinterpret_cast<Target*>(table[slot]);
}

Object descriptor(Dtype dtype) {
  return Object::created(api<PyObject*(int)>(descr_from_type)(dtype.number));
}

const ArrayObject& fields(PyObject* array) { return *reinterpret_cast<ArrayObject*>(array); }

}  // namespace

// Strides, alignment and writeability are not checked here, so callers must look at them before
// treating the data as a plain vector.
const ArrayObject* as_array(PyObject* object, Dtype dtype, std::size_t rank) {
  if (!PyObject_TypeCheck(object, api<PyTypeObject>(array_type))) return nullptr;
  const ArrayObject& array = fields(object);
  const Object wanted = descriptor(dtype);
  // Distinct descriptor objects can describe the same type, so unequal pointers are not yet a
  // mismatch.
  const bool same_type =
      array.descriptor == wanted.get() ||
      api<unsigned char(PyObject*, PyObject*)>(equiv_types)(array.descriptor, wanted.get());
  return same_type && std::cmp_equal(array.rank, rank) ? &array : nullptr;
}

const ArrayObject& require_array(PyObject* object, Dtype dtype, std::size_t rank) {
  if (const ArrayObject* array = as_array(object, dtype, rank)) return *array;
  // For rank 2 and float64, a list gives "'list' object cannot be converted to a 2-dimensional
  // float64 array".
  const std::string kind = "a " + std::to_string(rank) + "-dimensional " + dtype.name + " array";
  raise_wrong_type(object, kind.c_str());
}

NewArray zeros(Dtype dtype, std::span<const std::size_t> shape) {
  const auto make = api<PyObject*(int, const void*, PyObject*, int)>(new_zeros);
  // NumPy takes over the descriptor reference, hence `release()`; the final 0 asks for C order.
  Object array = Object::created(
      make(static_cast<int>(shape.size()), shape.data(), descriptor(dtype).release(), 0));
  void* data = fields(array.get()).data;
  return {std::move(array), data};
}

Object wrap(Dtype dtype, std::span<const std::size_t> shape, void* data, Object owner) {
  const auto make =
      api<PyObject*(PyTypeObject*, PyObject*, int, const void*, void*, void*, int, PyObject*)>(
          new_from_descr);
  // With null strides NumPy derives them from the shape, and since `data` is given it will not
  // free that memory.
  Object array = Object::created(make(api<PyTypeObject>(array_type), descriptor(dtype).release(),
                                      static_cast<int>(shape.size()), shape.data(), nullptr, data,
                                      c_ordered_aligned_writeable, nullptr));
  // The array takes over the reference to `owner` and drops it when it dies itself.
  check(api<int(PyObject*, PyObject*)>(set_base_object)(array.get(), owner.release()));
  return array;
}

std::span<double> ReusedArray::prepare(std::size_t size) {
  // On a match the old values are still there, whereas a new array holds zeros, so the caller must
  // write every element.
  const ArrayObject* kept = array_ ? as_array(array_.get(), dtype_of<double>, 1) : nullptr;
  if (kept && std::cmp_equal(kept->shape[0], size) && kept->contiguous() && kept->writeable() &&
      reinterpret_cast<std::uintptr_t>(kept->data) % alignof(double) == 0) {
    return {reinterpret_cast<double*>(kept->data), size};
  }
  // Dropping the old array can run Python code, so it goes before there is a pointer to spoil.
  array_ = Object{};
  auto [array, data] = zeros(dtype_of<double>, std::span(&size, 1));
  array_ = std::move(array);
  return {static_cast<double*>(data), size};
}

}  // namespace quarzen::python::numpy

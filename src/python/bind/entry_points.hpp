// The C functions through which the interpreter calls a declared operation.
#pragma once

#include "python/bind/instance.hpp"
#include "python/bind/operation.hpp"

namespace quarzen::python {

/// The entry points of `Body`, a lambda without captures that returns `Return` and takes a
/// reference to `Self` (unless that is void) followed by `Parameters`.
template <class Body, class Self, class Return, class... Parameters>
class EntryPoints {
  using Slots = std::array<PyObject*, sizeof...(Parameters)>;
  using Converted = std::tuple<Argument<Parameters>...>;

 public:
  /// Every lambda has a type of its own, and so a record of its own here.
  static inline const Operation* operation = nullptr;

  static constexpr std::array<Hint, sizeof...(Parameters)> hints{&Argument<Parameters>::hint...};
  static constexpr Hint result_hint = &Result<std::remove_cvref_t<Return>>::hint;

  static PyObject* fast_call(PyObject* self, PyObject* const* arguments, Py_ssize_t n_positional,
                             PyObject* keyword_names) {
    return guarded([&] {
      Slots slots{};
      operation->bind(arguments, n_positional, keyword_names, slots);
      return call(self, slots).release();
    });
  }

  /// Serves methods without parameters (`Unused` is `PyObject`) and getters (`void`).
  template <class Unused>
  static PyObject* plain_call(PyObject* self, Unused*) {
    return guarded([&] { return call(self, {}).release(); });
  }

  static PyObject* construct(PyTypeObject* type, PyObject* positional, PyObject* keywords) {
    return guarded([&] {
      // The slots only borrow, and a conversion could empty the caller's own dictionary.
      const Object held = keywords ? Object::created(PyDict_Copy(keywords)) : Object{};
      Slots slots{};
      operation->bind(positional, held.get(), slots);
      Converted converted = convert_all(slots);
      return Instance<Return>::create(type, run(converted)).release();
    });
  }

  static int set(PyObject* self, PyObject* value, void*) {
    const auto assign = [&] {
      if (!value) raise(PyExc_AttributeError, "can't delete attribute");
      const Borrow<Self> borrow(self);
      Converted converted = convert_all({value});
      run(converted, *borrow);
      return 0;
    };
    return guarded(assign, -1);
  }

 private:
  static Object call([[maybe_unused]] PyObject* self, const Slots& slots) {
    if constexpr (std::is_void_v<Self>) {
      return respond(convert_all(slots));
    } else {
      const Borrow<Self> borrow(self);
      return respond(convert_all(slots), *borrow);
    }
  }

  static Object respond(Converted converted, auto&... self) {
    if constexpr (std::is_void_v<Return>) {
      run(converted, self...);
      return Result<void>::make();
    } else {
      return to_python(run(converted, self...));
    }
  }

  // Braces, here and in `run`, make the arguments take their turns from left to right.
  static Converted convert_all(const Slots& slots) {
    return [&]<std::size_t... Index>(std::index_sequence<Index...>) {
      return Converted{convert_one<Parameters>(slots[Index], operation->parameters[Index])...};
    }
    (std::index_sequence_for<Parameters...>{});
  }

  template <class T>
  static Argument<T> convert_one(PyObject* object, const Parameter& parameter) {
    try {
      return Argument<T>(object);
    } catch (const PythonError&) {
      blame_argument(parameter);
      throw;
    }
  }

  static Return run(Converted& converted, auto&... self) {
    const auto take = [&](auto&... argument) {
      return std::tuple<decltype(self)..., Parameters...>{self..., argument.get()...};
    };
    return std::apply(Body{}, std::apply(take, converted));
  }
};

template <class Body, class Return, class... Parameters>
EntryPoints<Body, void, Return, std::remove_cvref_t<Parameters>...> deduce_free(
    Return (Body::*)(Parameters...) const);

template <class Body, class Self, class Return, class... Parameters>
EntryPoints<Body, Self, Return, std::remove_cvref_t<Parameters>...> deduce_member(
    Return (Body::*)(Self&, Parameters...) const);

/// The entry points of a lambda that takes no object, and of one that takes it first.
template <class Body>
using FreeEntryPoints = decltype(deduce_free(&Body::operator()));
template <class Body>
using MemberEntryPoints = decltype(deduce_member(&Body::operator()));

}  // namespace quarzen::python

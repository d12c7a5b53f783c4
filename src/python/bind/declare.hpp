// Declaring the Python interface: one statement per operation, in the order of registration.
//
//   module.def("delta_e_cie94", {"lab1", "lab2", arg("textiles") = false},
//              [](Triple lab1, Triple lab2, bool textiles) { ... }, doc::delta_e_cie94);
//
// The body is a lambda without captures, written for this one declaration. Its parameter and
// return types choose the converters (arguments.hpp, arrays.hpp, results.hpp). The body of a
// method takes the object first: by const reference for a shared borrow, otherwise exclusively.
#pragma once

#include "python/bind/entry_points.hpp"

#include "python/bind/arrays.hpp"

namespace quarzen::python {

/// The names of a declaration's parameters; the body says how many there must be.
template <class Entries>
struct ParameterList {
  template <std::convertible_to<Parameter>... Names>
  ParameterList(Names&&... names) : parameters{Parameter(std::forward<Names>(names))...} {
    static_assert(sizeof...(Names) == Entries::hints.size(), "one name for each parameter");
    for (std::size_t i = 0; i < parameters.size(); ++i) parameters[i].hint = Entries::hints[i];
  }

  std::vector<Parameter> parameters;
};

template <class Body>
using FreeParameters = ParameterList<FreeEntryPoints<Body>>;
template <class Body>
using MemberParameters = ParameterList<MemberEntryPoints<Body>>;

/// Appends the record of an operation to `records`, and ties the entry points to it.
template <Operation::Kind kind, class Entries>
void declare(std::list<Operation>& records, const char* class_name, const char* name,
             ParameterList<Entries> names, const char* doc) {
  constexpr auto entry = [] {
    using enum Operation::Kind;
    if constexpr (kind == constructor) {
      return &Entries::construct;
    } else if constexpr (kind == setter) {
      return &Entries::set;
    } else if constexpr (Entries::hints.empty()) {
      return &Entries::template plain_call<std::conditional_t<kind == getter, void, PyObject>>;
    } else {
      return &Entries::fast_call;
    }
  }();
  records.push_back({kind, class_name, name, std::move(names.parameters), Entries::result_hint, doc,
                     reinterpret_cast<Operation::Entry>(entry)});
  Entries::operation = &records.back();
}

class Class {
 public:
  explicit Class(ClassRecord& record) : record_(record) {}

  /// Comes first. The body returns the bound value.
  template <class Body>
  void init(FreeParameters<Body> names, Body, const char* doc) {
    add<Operation::Kind::constructor>("__new__", std::move(names), doc);
  }

  template <class Body>
  void def(const char* name, MemberParameters<Body> names, Body, const char* doc) {
    add<Operation::Kind::method>(name, std::move(names), doc);
  }

  template <class Body>
  void def_static(const char* name, FreeParameters<Body> names, Body, const char* doc) {
    add<Operation::Kind::static_method>(name, std::move(names), doc);
  }

  template <class Body>
  void def_getter(const char* name, Body, const char* doc) {
    add<Operation::Kind::getter>(name, MemberParameters<Body>{}, doc);
  }

  /// Comes right after the getter of the same name.
  template <class Body>
  void def_setter(const char* name, MemberParameters<Body> value, Body, const char* doc) {
    add<Operation::Kind::setter>(name, std::move(value), doc);
  }

 private:
  template <Operation::Kind kind>
  void add(const char* name, auto names, const char* doc) {
    declare<kind>(record_.members, record_.name, name, std::move(names), doc);
  }

  ClassRecord& record_;
};

class Module {
 public:
  explicit Module(ModuleRecord& record) : record_(record) {}

  template <class Body>
  void def(const char* name, FreeParameters<Body> names, Body, const char* doc) {
    declare<Operation::Kind::function>(record_.functions, nullptr, name, std::move(names), doc);
  }

  template <Bound T>
  Class def_class(const char* doc) {
    record_.classes.push_back(
        {T::python_name, doc, sizeof(Instance<T>), &Instance<T>::destroy, &Instance<T>::type, {}});
    return Class(record_.classes.back());
  }

 private:
  ModuleRecord& record_;
};

}  // namespace quarzen::python

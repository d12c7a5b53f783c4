/*
 * Builds live Python modules from the declared records. For each module record, `submodule`
 * creates the classes and then the functions, and each result passes through `add_to_module`,
 * which also lists its name in `__all__`. A class is built once and remembered through
 * `record.type`.
 */
#include "python/bind/assemble.hpp"

#include "support/fault.hpp"

namespace quarzen::python {
namespace {

using enum Operation::Kind;

/// The interpreter keeps bare pointers to definitions and texts for as long as it runs.
template <class T>
T& keep_forever(T value) {
  // There is one list for each `T`, never destroyed. List nodes do not move, so earlier
  // references, and the `c_str()` of even a short string, survive later additions.
  static auto& kept = *new std::list<T>;
  return kept.emplace_back(std::move(value));
}

template <class Function>
Function entry_as(const Operation& operation) {
  return reinterpret_cast<Function>(operation.entry);
}

/// The form from which the interpreter derives `__text_signature__` and `__doc__`.
const char* signed_doc(const char* name, const Operation& operation, const char* doc) {
  // A method `f` with parameters `a` and `b`, where `b` has the default text 2, yields `f($self,
  // a, b=2)`.
  std::string parameters = operation.kind == method ? "$self" : "";
  for (const Parameter& parameter : operation.parameters) {
    parameters.append(parameters.empty() ? "" : ", ").append(parameter.name);
    if (parameter.default_value) parameters.append("=").append(parameter.default_text());
  }
  // The interpreter finds the signature only if the text starts with the object's own name and
  // this exact separator follows the parenthesis.
  return keep_forever(std::string(name) + "(" + parameters + ")\n--\n\n" + doc).c_str();
}

PyMethodDef* method_definition(const Operation& operation) {
  // Must agree with `declare`, which picks `plain_call` for an empty parameter list and
  // `fast_call` otherwise; the flags tell the interpreter which arguments to pass.
  int flags = operation.parameters.empty() ? METH_NOARGS : METH_FASTCALL | METH_KEYWORDS;
  if (operation.kind == static_method) flags |= METH_STATIC;
  return &keep_forever(PyMethodDef{operation.name, entry_as<PyCFunction>(operation), flags,
                                   signed_doc(operation.name, operation, operation.doc)});
}

/// One by one rather than through the type's tables, which would sort them by kind.
void add_members(const Object& type, const ClassRecord& record) {
  auto* type_object = reinterpret_cast<PyTypeObject*>(type.get());
  const auto add = [&](const Operation& member, PyObject* descriptor) {
    check(PyObject_SetAttrString(type.get(), member.name, Object::returned(descriptor).get()));
  };
  PyGetSetDef* property = nullptr;
  // The constructor matches no branch, as `class_object` puts it in the `tp_new` slot.
  for (const Operation& member : record.members) {
    if (member.kind == method) {
      add(member, PyDescr_NewMethod(type_object, method_definition(member)));
    } else if (member.kind == static_method) {
      const Object body = Object::returned(PyCFunction_New(method_definition(member), type.get()));
      add(member, PyStaticMethod_New(body.get()));
    } else if (member.kind == Operation::Kind::getter) {
      property = &keep_forever(
          PyGetSetDef{member.name, entry_as<::getter>(member), nullptr, member.doc, nullptr});
      add(member, PyDescr_NewGetSet(type_object, property));
    } else if (member.kind == Operation::Kind::setter && property) {
      // The descriptor points to this definition rather than copying it, so a setter filled in
      // afterwards still takes effect. It goes to the latest getter, whatever its name.
      property->set = entry_as<::setter>(member);
    }
  }
}

Object class_object(const ClassRecord& record, const std::string& module_path) {
  if (!*record.type) {
    // The constructor must be the first member: it supplies both `tp_new` and the signature of the
    // class.
    const Operation& init = record.members.front();
    PyType_Slot slots[] = {
        {Py_tp_new, entry_as<void*>(init)},
        {Py_tp_dealloc, reinterpret_cast<void*>(record.destroy)},
        {Py_tp_doc, const_cast<char*>(signed_doc(record.name, init, record.doc))},
        {0, nullptr},
    };
    // The part before the last dot becomes the `__module__` of the class.
    PyType_Spec layout{keep_forever(module_path + "." + record.name).c_str(),
                       static_cast<int>(record.instance_size), 0,
                       Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE, slots};
    Object type = Object::returned(PyType_FromSpec(&layout));
    // The type is stored only once its members are in, so a failure leaves the pointer null and a
    // later call starts afresh.
    add_members(type, record);
    *record.type = reinterpret_cast<PyTypeObject*>(type.release());
  }
  return Object::borrowed(reinterpret_cast<PyObject*>(*record.type));
}

Object public_names(const Object& module) {
  if (!PyObject_HasAttrString(module.get(), "__all__")) {
    check(PyObject_SetAttrString(module.get(), "__all__", Object::returned(PyList_New(0)).get()));
  }
  return module.attribute("__all__");
}

void add_to_module(const Object& module, const char* name, const Object& value) {
  const Object text = Object::returned(PyUnicode_InternFromString(name));
  require(PyList_Append(public_names(module).get(), text.get()) == 0,
          "could not append __name__ to __all__");
  check(PyObject_SetAttr(module.get(), text.get(), value.get()));
}

Object submodule(const ModuleRecord& record, const std::string& path) {
  // This sets `__name__` to the bare record name, which the functions receive as their
  // `__module__`, while classes get the dotted path.
  const Object module = Object::returned(PyModule_New(record.name));
  for (const ClassRecord& bound : record.classes) {
    add_to_module(module, bound.name, class_object(bound, path));
  }
  const Object module_name = module.attribute("__name__");
  for (const Operation& operation : record.functions) {
    add_to_module(module, operation.name,
                  Object::returned(PyCFunction_NewEx(method_definition(operation), module.get(),
                                                     module_name.get())));
  }
  return module;
}

}  // namespace

void assemble_module(const Object& package, const std::list<ModuleRecord>& submodules) {
  const auto path = [&](const ModuleRecord& record) {
    // Needs a package made from a `PyModuleDef`; for other modules the definition is null.
    return std::string(PyModule_GetDef(package.get())->m_name) + "." + record.name;
  };
  for (const ModuleRecord& record : submodules) {
    add_to_module(package, record.name, submodule(record, path(record)));
  }
  // This second pass starts only when all submodules are built, so a failure above enters none of
  // them.
  const Object imported = Object::import("sys").attribute("modules");
  for (const ModuleRecord& record : submodules) {
    check(PyMapping_SetItemString(imported.get(), path(record).c_str(),
                                  package.attribute(record.name).get()));
  }
}

}  // namespace quarzen::python

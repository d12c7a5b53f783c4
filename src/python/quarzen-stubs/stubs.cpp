// A module that exists only during the build: it prints the records of the interface as type stubs.
#include <string_view>

#include "python/bind/dict.hpp"
#include "python/interface.hpp"

namespace quarzen::python {
namespace {

using enum Operation::Kind;

// Turns the binding records into Python stub text and offers it as a dict named `files` on a small
// extension module. Importing the module does the work: each submodule's record becomes one text,
// built from its classes, their members and its functions, and a package text ties them together.
// The helpers build strings and share no state.
std::string docstring(std::string_view doc, const std::string& indent) {
  std::string text = indent + "r\"\"\"";
  for (std::size_t i = 0; i < doc.size(); ++i) {
    // Indents a line just before its first character, so blank lines stay empty: with four spaces,
    // "a\n\nb" gains spaces before b alone. The first line got its indent above.
    if (i > 0 && doc[i - 1] == '\n' && doc[i] != '\n') text += indent;
    text += doc[i];
  }
  if (doc.find('\n') != doc.npos) text += "\n" + indent;
  return text + "\"\"\"\n";
}

std::string decorator(const Operation& operation) {
  switch (operation.kind) {
    case static_method: return "@staticmethod";
    case getter: return "@property";
    case setter: return std::string("@") + operation.name + ".setter";
    default: return "";
  }
}

std::string parameter_list(const Operation& operation) {
  std::string text;
  // Functions and static methods have no implicit first parameter; a constructor gets `cls`, the
  // remaining kinds `self`.
  if (operation.kind != function && operation.kind != static_method) {
    text = operation.kind == constructor ? "cls" : "self";
  }
  for (const Parameter& parameter : operation.parameters) {
    text.append(text.empty() ? "" : ", ").append(parameter.name).append(": " + parameter.hint());
    if (parameter.default_value) text += " = " + parameter.default_text();
  }
  return text;
}

std::string stub(const Operation& operation, const std::string& indent) {
  std::string text = "\n";
  if (const std::string line = decorator(operation); !line.empty()) text += indent + line + "\n";
  text += indent + "def " + operation.name + "(" + parameter_list(operation) + ") -> ";
  text += operation.result() + ":";
  // A docstring is a complete body in Python, so the dots are needed only when the text is empty.
  return text + (*operation.doc ? "\n" + docstring(operation.doc, indent + "    ") : " ...\n");
}

std::string exported(const auto& records) {
  std::string names;
  for (const auto& record : records) names.append("    \"").append(record.name).append("\",\n");
  return names;
}

std::string stub(const ModuleRecord& module) {
  std::string text = "import builtins\nimport typing\n\nimport numpy\nimport numpy.typing\n\n";
  text += "__all__ = [\n" + exported(module.classes) + exported(module.functions) + "]\n";
  for (const ClassRecord& bound : module.classes) {
    text.append("\nclass ").append(bound.name).append(":\n" + docstring(bound.doc, "    "));
    for (const Operation& member : bound.members) text += stub(member, "    ");
  }
  for (const Operation& operation : module.functions) text += stub(operation, "");
  return text;
}

/// The text of each stub file, by the file's stem.
Dict stub_files() {
  Dict files;
  const auto add = [&](const char* stem, const std::string& text) {
    files.set(stem, Bytes{{text.begin(), text.end()}});
  };
  std::string package;
  for (const ModuleRecord& module : submodules()) {
    // The form `import x as x` tells type checkers that the package re-exports the name.
    add(module.name, stub(module));
    package.append("from . import ").append(module.name).append(" as ").append(module.name) += "\n";
  }
  add("__init__", package + "\n__all__ = [\n" + exported(submodules()) + "]\n");
  return files;
}

}  // namespace
}  // namespace quarzen::python

PyMODINIT_FUNC PyInit_quarzen_stubs() {
  using namespace quarzen::python;
  return guarded([] {
    // Static, because Python keeps a pointer to the definition after this function returns.
    static PyModuleDef definition{
        PyModuleDef_HEAD_INIT, "quarzen_stubs", {}, 0, {}, {}, {}, {}, {}};
    Object module = Object::returned(PyModule_Create(&definition));
    check(PyObject_SetAttrString(module.get(), "files", stub_files().object().get()));
    // Gives up ownership, so that the reference passes to the interpreter instead of being dropped
    // here.
    return module.release();
  });
}

#include "python/interface.hpp"

namespace quarzen::python {
namespace {

std::list<ModuleRecord> declare_submodules() {
  std::list<ModuleRecord> records;

  Module color(records.emplace_back(ModuleRecord{"color", {}, {}}));
  declare_color(color);

  Module optical(records.emplace_back(ModuleRecord{"optical", {}, {}}));
  declare_koraprops(optical);
  declare_merit_evaluator(optical);
  declare_substrate_functions(optical);
  declare_filter_functions(optical);
  declare_amplitude_functions(optical);

  return records;
}

}  // namespace

const std::list<ModuleRecord>& submodules() {
  // Never destroyed: the records hold Python objects, and the interpreter ends first.
  static const auto& records = *new std::list<ModuleRecord>(declare_submodules());
  return records;
}

}  // namespace quarzen::python

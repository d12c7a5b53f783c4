// Declares the class PyMeritEvaluator.
#include "optical/merit/byte_format.hpp"
#include "optical/merit/scoring.hpp"
#include "python/interface.hpp"
#include "python/optical/pymerit_doc.hpp"

namespace quarzen::python {
namespace {

using color::XyzTriple;
using optical::SpectraTable;
using optical::TargetKind;

// Binds the merit evaluator to Python through lambdas that convert arguments to engine types and
// forward the call. The struct adds just a Python name to its base, so the scoring functions take
// a Self directly. Targets collect in the evaluator through the add methods, while spectra and
// thicknesses are passed afresh to each computation that needs them. Targets must therefore be in
// place before a computation can reflect them. Pickling and deep copying go through one shared
// byte format.
struct PyMeritEvaluator : optical::MeritEvaluator {
  static constexpr const char* python_name = "PyMeritEvaluator";
};

using Self = PyMeritEvaluator;

void declare_targets(Class& evaluator) {
  evaluator.def(
      "add_conventional_target",
      {"spechar_id", "target_values", "target_values2", "tolerances", "qualifiers", "weight"},
      [](Self& self, std::uint32_t spechar_id, Copied<double> target_values,
         Copied<double> target_values2, Copied<double> tolerances,
         std::span<const std::uint8_t> qualifiers, double weight) {
        // The braces fill the target by position, so this order must match the fields of the
        // engine's struct; two swapped arrays of the same type would still compile. The arrays
        // arrive as copies owned by the call and are moved on, which spares a second copy.
        self.add_conventional_target({spechar_id, std::move(target_values),
                                      std::move(target_values2), std::move(tolerances),
                                      optical::qualifiers_from_codes(qualifiers), weight});
      },
      doc::merit::add_conventional_target);

  evaluator.def(
      "add_integral_target",
      {"spechar_id", "weights", "target_value", "target_value2", "tolerance", "qualifier",
       "merit_weight"},
      [](Self& self, std::uint32_t spechar_id, Copied<double> weights, double target_value,
         double target_value2, double tolerance, std::uint8_t qualifier, double merit_weight) {
        // Two kinds of weight meet here: `weights` is the array used for the integration,
        // `merit_weight` the scalar share of this target in the merit function. The qualifier is
        // one code for the whole target, not one per wavelength.
        self.add_integral_target({spechar_id, std::move(weights), target_value, target_value2,
                                  tolerance, optical::qualifier_from_code(qualifier),
                                  merit_weight});
      },
      doc::merit::add_integral_target);

  // Just `anchor_xyz` may be left out of the call. `color_component2` accepts None but has no
  // default, so a Python caller must pass it explicitly.
  evaluator.def(
      "add_color_target",
      {"spechar_id", "xyz_weights", "color_space", "color_component", "color_component2",
       "target_value", "tolerance", "qualifier", "xyz_ref", "merit_weight",
       arg("anchor_xyz") = std::nullopt},
      [](Self& self, std::uint32_t spechar_id, Copied<double> xyz_weights, std::uint8_t color_space,
         std::uint64_t color_component, std::optional<std::uint64_t> color_component2,
         double target_value, double tolerance, std::uint8_t qualifier, XyzTriple xyz_ref,
         double merit_weight, std::optional<XyzTriple> anchor_xyz) {
        // Color targets have their own qualifier codes and so their own conversion: code 1 means A
        // here, but Above for the other target types.
        self.add_color_target(
            {spechar_id, std::move(xyz_weights), optical::color_space_from_code(color_space),
             color_component, color_component2, target_value, tolerance,
             optical::color_qualifier_from_code(qualifier), xyz_ref, merit_weight, anchor_xyz});
      },
      doc::merit::add_color_target);

  evaluator.def(
      "add_color_polygon", {"target_index", "polygon"},
      [](Self& self, std::uint64_t target_index, optical::Polygon polygon) {
        // The index counts color targets alone. After two conventional targets and one color
        // target, the polygon for that color target goes to index 0, not 2.
        self.add_color_polygon(target_index, std::move(polygon));
      },
      doc::merit::add_color_polygon);

  evaluator.def(
      "add_stress_target",
      {"layer_factors", "target_value", "target_value2", "tolerance", "qualifier", "merit_weight"},
      [](Self& self, Copied<double> layer_factors, double target_value, double target_value2,
         double tolerance, std::uint8_t qualifier, double merit_weight) {
        // There is no `spechar_id`, because a stress target is evaluated from the layer
        // thicknesses and not from a spectrum.
        self.add_stress_target({std::move(layer_factors), target_value, target_value2, tolerance,
                                optical::qualifier_from_code(qualifier), merit_weight});
      },
      doc::merit::add_stress_target);
}

void declare_state(Class& evaluator) {
  evaluator.init(
      {"n_wavelengths", "n_params"},
      [](std::uint64_t n_wavelengths, std::uint64_t n_params) {
        // Both sizes are set before the object is handed to Python, so no caller sees an evaluator
        // without them. It starts with no targets.
        Self self;
        self.n_wavelengths = n_wavelengths;
        self.n_params = n_params;
        return self;
      },
      doc::merit::init);

  evaluator.def(
      "set_weights", {"conventional", "integral", "color", "stress"},
      [](Self& self, double conventional, double integral, double color, double stress) {
        // Four doubles in a row: the order here must agree with both the keyword names above and
        // the engine's signature, since the compiler cannot notice a swap.
        self.set_weights(conventional, integral, color, stress);
      },
      doc::merit::set_weights);

  declare_targets(evaluator);

  evaluator.def(
      "clear", {}, [](Self& self) { self.clear(); }, doc::merit::clear);

  evaluator.def_getter(
      "n_residuals", [](const Self& self) { return self.n_residuals(); }, doc::merit::n_residuals);

  // Declared as a getter, so Python reads it as a property, without parentheses.
  evaluator.def_getter(
      "spechar_ids", [](const Self& self) { return list_of(self.spechar_ids); },
      doc::merit::spechar_ids);
}

// These lambdas take the evaluator as const: a computation leaves the targets as they are, and the
// same evaluator can be used again with new spectra.
void declare_computations(Class& evaluator) {
  evaluator.def(
      "compute_merit", {"spectra", "thicknesses"},
      [](const Self& self, const SpectraTable& spectra, Reals thicknesses) {
        return optical::compute_merit(self, {spectra, thicknesses});
      },
      doc::merit::compute_merit);

  evaluator.def(
      "compute_gradient", {"spectra", "derivs", "thicknesses"},
      [](const Self& self, const SpectraTable& spectra, const SpectraTable& derivs,
         Reals thicknesses) {
        // Spectra and thicknesses travel together as one input, with the derivatives behind them.
        // `spectra` and `derivs` share a type, so exchanging them would compile without complaint.
        return optical::compute_gradient(self, {spectra, thicknesses}, derivs);
      },
      doc::merit::compute_gradient);

  evaluator.def(
      "compute_jacobian", {"spectra", "derivs", "thicknesses"},
      [](const Self& self, const SpectraTable& spectra, const SpectraTable& derivs,
         Reals thicknesses) {
        return optical::compute_jacobian(self, {spectra, thicknesses}, derivs);
      },
      doc::merit::compute_jacobian);

  evaluator.def(
      "compute_needle_sensitivity", {"spectra", "v_spechars", "n_positions"},
      [](const Self& self, const SpectraTable& spectra, const SpectraTable& v_spechars,
         std::size_t n_positions) {
        // The output length comes from `n_positions` and is independent of `n_params`. No
        // thicknesses are passed, so this call gets no input for stress targets.
        return optical::compute_needle_sensitivity(self, spectra, v_spechars, n_positions);
      },
      doc::merit::compute_needle_sensitivity);

  evaluator.def(
      "compute_residuals", {"spectra", "thicknesses"},
      [](const Self& self, const SpectraTable& spectra, Reals thicknesses) {
        return optical::compute_residuals(self, {spectra, thicknesses});
      },
      doc::merit::compute_residuals);
}

void declare_pickling(Class& evaluator) {
  evaluator.def(
      "__reduce__", {},
      [](const Self& self) {
        // Pickle expects a callable and a tuple of its arguments. The inner tuple must stay even
        // for a single argument: loading calls the first element with the bytes as its one
        // parameter.
        return std::tuple{unpickler<Self>(),
                          std::tuple{Bytes{optical::merit_evaluator_to_bytes(self)}}};
      },
      doc::merit::reduce);

  // Static, because no instance exists yet when a pickle is loaded. The engine returns the base
  // type, and the braces wrap it in a Self.
  evaluator.def_static(
      "_from_pickle", {"data"},
      [](const Bytes& bytes) { return Self{optical::merit_evaluator_from_bytes(bytes.data)}; },
      doc::merit::from_pickle);

  evaluator.def(
      "__deepcopy__", {"_memo"},
      [](const Self& self, const Object&) {
        // The memo is ignored. The copy is rebuilt from bytes and therefore carries what the
        // record format stores; a new field that should survive copying has to be added to that
        // format as well.
        return Self{optical::merit_evaluator_from_bytes(optical::merit_evaluator_to_bytes(self))};
      },
      doc::merit::deepcopy);
}

/// A template, because every declaration needs a lambda of its own type.
template <TargetKind kind>
void declare_spectral_partial_merit(Class& evaluator, const char* name, const char* doc) {
  // `kind` is a template parameter, so the lambda can use it without a capture.
  evaluator.def(
      name, {"spectra", "apply_weight"},
      [](const Self& self, const SpectraTable& spectra, bool apply_weight) {
        // The empty braces stand for the thicknesses, which these three spectral kinds do not
        // need.
        return optical::partial_merit(self, kind, {spectra, {}}, apply_weight);
      },
      doc);
}

void declare_partial_merits(Class& evaluator) {
  declare_spectral_partial_merit<TargetKind::conventional>(
      evaluator, "get_partial_merit_conventional", doc::merit::get_partial_merit_conventional);
  declare_spectral_partial_merit<TargetKind::integral>(evaluator, "get_partial_merit_integral",
                                                       doc::merit::get_partial_merit_integral);
  declare_spectral_partial_merit<TargetKind::color>(evaluator, "get_partial_merit_color",
                                                    doc::merit::get_partial_merit_color);

  evaluator.def(
      "get_partial_merit_stress", {"thicknesses", "apply_weight"},
      [](const Self& self, Reals thicknesses, bool apply_weight) {
        // The mirror image of the spectral case: the spectra are left empty and the thicknesses
        // are given.
        return optical::partial_merit(self, TargetKind::stress, {{}, thicknesses}, apply_weight);
      },
      doc::merit::get_partial_merit_stress);
}

}  // namespace

void declare_merit_evaluator(Module& module) {
  // The class must be created first, as the helpers below add their members to this one object by
  // reference.
  Class evaluator = module.def_class<Self>(doc::merit::evaluator);
  declare_state(evaluator);
  declare_computations(evaluator);
  declare_pickling(evaluator);
  declare_partial_merits(evaluator);
}

}  // namespace quarzen::python

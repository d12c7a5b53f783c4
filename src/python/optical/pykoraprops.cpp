// The class `PyKoraProps`. Its members are declared in the order in which Python lists them.
#include "python/optical/pykoraprops.hpp"

#include "optical/props/backside.hpp"
#include "optical/props/forward.hpp"
#include "optical/props/gd_gdd.hpp"
#include "optical/props/needle.hpp"
#include "optical/props/partial_products.hpp"
#include "optical/props/rugate_derivs.hpp"
#include "optical/props/spectral_derivs.hpp"
#include "python/interface.hpp"
#include "python/optical/pykoraprops_doc.hpp"

namespace quarzen::python {
namespace {

using namespace optical;
using Self = PyKoraProps;
using Size = std::size_t;
using Floats = std::vector<double>;

// An operation that checks its code before the contiguity of an earlier argument takes that
// argument as an `Array`, and asks for its values itself.

auto as_tuple(IndexDerivs d) { return std::tuple(std::move(d.d_nr), std::move(d.d_k)); }

// Moves the four arrays into a tuple in the order T, R, BR, A that the backside docstrings
// promise. Python unpacks it by position, so another order would swap results without an error.
auto as_tuple(Powers p) {
  return std::tuple(std::move(p.t), std::move(p.r), std::move(p.br), std::move(p.a));
}

// With a single argument `std::tuple_cat` joins nothing; it turns a tuple-like value into a
// `std::tuple` with the same elements in the same order.
auto as_tuple(Planes planes) { return std::tuple_cat(std::move(planes)); }

// Shared by the `update_thicknesses` method and the `thicknesses` setter, so that both report a
// non-contiguous array with the same message and act on the engine in the same way.
void set_thicknesses(Self& self, const Array<double>& d) {
  update_thicknesses(self.op, d.values_or_fault("thicknesses must be contiguous"));
}

// Layers refer to rows of a flat material table: with 2 materials and 100 wavelengths
// `material_ri` has 200 entries, and a `layer2material` of 0, 1, 0 makes three layers out of the
// two rows.
void declare_construction(Class& c) {
  c.init(
      {"wavelengths", "angles_deg", "pol", "ambient_ri", "substrate_ri", "material_ri",
       "n_materials", "layer2material", "thicknesses"},
      [](Copied<double> wavelengths, Copied<double> angles_deg, std::uint8_t pol,
         Complexes ambient_ri, Complexes substrate_ri, Complexes material_ri, Size n_materials,
         std::vector<Size> layer2material, Floats thicknesses) {
        // `wavelengths` is not moved into the design, because the object returned below needs it
        // again.
        const Design design{wavelengths,   polarization_from_u8(pol),
                            ambient_ri,    substrate_ri,
                            material_ri,   n_materials,
                            layer2material};
        // The inner braces build the `KoraProps` from the new spec and the moved thicknesses.
        // `custom_alpha` keeps its default of false, since alpha follows from the angles here.
        return Self{
            {spec_new(design, angles_deg), std::move(thicknesses)}, wavelengths, angles_deg};
      },
      doc::koraprops_new);
  // Takes one alpha for each wavelength in place of the angles, so a design with 100 wavelengths
  // needs 100 values, whatever its number of layers.
  c.def_static(
      "new_with_alpha",
      {"wavelengths", "pol", "ambient_ri", "substrate_ri", "material_ri", "n_materials",
       "layer2material", "thicknesses", "alpha_per_wl"},
      [](Copied<double> wavelengths, std::uint8_t pol, Complexes ambient_ri, Complexes substrate_ri,
         Complexes material_ri, Size n_materials, std::vector<Size> layer2material,
         Floats thicknesses, Reals alpha_per_wl) {
        const Design design{wavelengths,   polarization_from_u8(pol),
                            ambient_ri,    substrate_ri,
                            material_ri,   n_materials,
                            layer2material};
        // There is no angle list to keep, so a single 0.0 is stored. It gives `spec_new` one angle
        // when the object is restored, which matches `n_angles` = 1, and `custom_alpha` makes the
        // state carry the alpha that then replaces the one for 0 degrees.
        return Self{.op = {spec_new_with_alpha(design, alpha_per_wl), std::move(thicknesses)},
                    .wavelengths = wavelengths,
                    .angles_deg = {0.0},
                    .custom_alpha = true};
      },
      doc::new_with_alpha);
  c.def(
      "set_inhomogeneities", {"inhomogeneities"},
      [](Self& self, Reals values) { spec_set_inhomogeneities(self.op.spec, values); },
      "Set per-layer inhomogeneity Δ values.");
  c.def(
      "set_exit_ri", {"exit_ri"},
      [](Self& self, Complexes exit_ri) { spec_set_exit_ri(self.op.spec, exit_ri); },
      "Set exit medium RI (for backside computation).");
  c.def(
      "set_rugate_layer", {"layer", "high_ri", "low_ri", "method", "n_slices"},
      [](Self& self, Size layer, Copied<c64> high, Copied<c64> low, std::uint8_t method,
         Size n_slices) {
        // The aggregate takes the slice count before the method, the reverse of the Python
        // argument order, so the two lists must not be lined up by position.
        spec_set_rugate_layer(self.op.spec, layer,
                              {high, low, n_slices, rugate_method_from_u8(method)});
      },
      "Set rugate layer data for a single layer.");
}

// `forward` and `compute_gd_gdd` return nothing and leave their results in `self.op`, where the
// getters find them. A pass therefore comes before its getter, and needs `calc_derivatives` set if
// thickness derivatives are to be read.
void declare_spectra(Class& c) {
  c.def(
      "forward", {"calc_derivatives"},
      [](Self& self, bool derivatives) { forward(self.op, derivatives); },
      "Run the forward pass (M-matrix, amplitudes, optionally derivatives).");
  c.def(
      "compute_gd_gdd", {"calc_derivatives"},
      [](Self& self, bool derivatives) { compute_gd_gdd(self.op, derivatives); },
      "Compute GD/GDD (and optionally their thickness derivatives).");
  c.def(
      "get_spectral", {"spechar"},
      [](Self& self, SpectralChar code) {
        // `operator[]` adds an empty entry the first time a code is asked for. Each code so has
        // its own array, and reading one characteristic does not overwrite the array returned for
        // another.
        numpy::ReusedArray& out = self.spectral_cache[code];
        // The length is taken from the grid at every call, and the values are written directly
        // into the array that Python receives.
        get_spectral(self.op, code, out.prepare(self.op.spec.grid.n_points));
        return out;
      },
      doc::get_spectral);
  c.def(
      "get_spectral_deriv", {"spechar"},
      [](Self& self, SpectralChar code) {
        // The product, 6000 for 20 layers of 300 points, is formed before the cache is touched, so
        // a failure here adds no entry.
        const Size size = checked_product(self.op.spec.n_layers(), self.op.spec.grid.n_points);
        // A map apart from `spectral_cache`: both getters use the same codes, and with one map the
        // derivatives would take the place of the spectrum.
        numpy::ReusedArray& out = self.deriv_cache[code];
        get_spectral_deriv(self.op, code, out.prepare(size));
        return out;
      },
      doc::get_spectral_deriv);
  c.def(
      "get_spectral_deriv_partial", {"spechar", "n_active"},
      [](Self& self, SpectralChar code, Size n_active) {
        // Does not use the caches, as the length varies with `n_active`: 5 active layers of 300
        // points give 1500 values, and the next rolling step gives 1800.
        return spectral_deriv_partial(self.op, code, n_active);
      },
      doc::get_spectral_deriv_partial);
}

// Index derivatives take two steps: a `forward_` call fills buffers in `self.op`, then a getter
// reads them as `(d_nr, d_k)`. The substrate has a step of its own, and the backside substrate
// getter depends on that one, not on `forward_ri_deriv`.
void declare_index_derivatives(Class& c) {
  c.def(
      "forward_ri_deriv", {}, [](Self& self) { forward_ri_deriv(self.op); }, doc::forward_ri_deriv);
  c.def(
      "get_spectral_ri_deriv", {"spechar"},
      [](Self& self, SpectralChar code) { return as_tuple(get_spectral_ri_deriv(self.op, code)); },
      doc::get_spectral_ri_deriv);
  c.def(
      "forward_substrate_ri_deriv", {}, [](Self& self) { forward_substrate_ri_deriv(self.op); },
      doc::forward_substrate_ri_deriv);
  c.def(
      "get_spectral_substrate_ri_deriv", {"spechar"},
      [](const Self& self, SpectralChar code) {
        return as_tuple(get_spectral_substrate_ri_deriv(self.op, code));
      },
      doc::get_spectral_substrate_ri_deriv);
  c.def(
      "get_backside_substrate_ri_deriv",
      {"back_t", "back_br", "ash", "exit_ri", "substrate_thickness_mm", "spechar"},
      [](const Self& self, Array<double> back_t, Array<double> back_br, Array<double> ash,
         Array<c64> exit_ri, double thickness_mm, SpectralChar code) {
        // Braces evaluate from left to right, and `exit_ri` is read only in the next statement, so
        // the arrays are checked in the order `back_t`, `back_br`, `ash`, `exit_ri`.
        const BackSide back{back_t.values(), back_br.values(), ash.values()};
        return as_tuple(combine_backside_substrate_ri_deriv(self.op, back, exit_ri.values(),
                                                            thickness_mm, code));
      },
      doc::get_backside_substrate_ri_deriv);
}

// Declares the calls that change or probe one layer. The needle and rugate derivatives rest on the
// partial products of `calc_m_left_right`, which itself comes after `forward`.
void declare_single_layer_steps(Class& c) {
  c.def(
      "calc_m_left_right", {}, [](Self& self) { calc_m_left_right(self.op); },
      "Compute left and right partial products for needle/single-layer updates.");
  c.def(
      "update_thicknesses", {"d"}, [](Self& self, Array<double> d) { set_thicknesses(self, d); },
      "Update all layer thicknesses.");
  c.def(
      "update_single_layer", {"layer", "thickness"},
      [](Self& self, Size layer, double d) { update_single_layer(self.op, layer, d); },
      "Update a single layer's thickness and recompute M and amplitudes.");
  // Unlike `update_single_layer`, this leaves the matrices and amplitudes as they were, so spectra
  // still belong to the old thickness until a pass is run. That suits changing several layers
  // first and computing once.
  c.def(
      "set_layer_thickness", {"layer", "thickness"},
      [](Self& self, Size layer, double d) { set_layer_thickness(self.op, layer, d); },
      "Set a single layer's thickness without any matrix recomputation.");
  c.def(
      "calc_3mj", {"layer", "d0", "d1", "d2", "material_ri"},
      [](Self& self, Size layer, double d0, double d1, double d2, Complexes material_ri) {
        calc_3mj(self.op, layer, d0, d1, d2, material_ri);
      },
      "Split layer into 3 sublayers for needle insertion.");
  c.def(
      "get_v_spechar", {"layer", "z", "material_ri", "spechar"},
      [](Self& self, Size layer, Floats z, Array<c64> material_ri, SpectralChar code) {
        // Several depths can be asked for at once: 4 depths over 300 points give 1200 values.
        return get_v_spechar(self.op, layer, z, material_ri.values(), code);
      },
      doc::get_v_spechar);
  c.def(
      "get_drugate_spectral_deriv", {"layer", "spechar"},
      [](const Self& self, Size layer, SpectralChar code) {
        return rugate_fraction_derivs(self.op, layer, code);
      },
      doc::get_drugate_spectral_deriv);
  c.def(
      "get_drugate_spectral_deriv_params", {"layer", "spechar", "jacobian", "n_params"},
      [](const Self& self, Size layer, SpectralChar code, Reals jacobian, Size n_params) {
        // The Jacobian turns one block of `n_points` values per slice into one per parameter: for
        // 10 slices and 2 parameters it has 20 entries, and the result has 2 blocks instead of 10.
        return rugate_parameter_derivs(self.op, layer, code, jacobian, n_params);
      },
      doc::get_drugate_spectral_deriv_params);
  // `layer` is signed because the pass starts with -1, before the first layer. A design of 3
  // layers takes the calls -1, 0, 1, 2.
  c.def(
      "rolling_forward", {"layer", "calc_derivatives"},
      [](Self& self, std::int32_t layer, bool derivatives) {
        rolling_forward(self.op, layer, derivatives);
      },
      doc::rolling_forward);
}

// Changes a design in place. The index and alpha updates are given only `self.op.spec`, so they
// cannot touch the matrices and amplitudes that `self.op` holds beside it; run `forward` again
// before reading spectra.
void declare_updates(Class& c) {
  // Only the flag is stored, and nothing is recomputed here.
  c.def(
      "set_factor_inh", {"v"}, [](Self& self, bool v) { self.op.factor_inh = v; },
      "Enable/disable inhomogeneous sublayer splitting.");
  c.def(
      "set_rugate_fractions", {"layer", "fracs"},
      [](Self& self, Size layer, Floats fracs) {
        // The fractions belong to `KoraProps`, while the data given to `set_rugate_layer` belongs
        // to the spec. Both are needed to describe a rugate layer, and pickling stores them under
        // separate keys.
        store_rugate_fractions(self.op, layer, std::move(fracs));
      },
      "Set rugate fractions for a layer.");
  c.def(
      "update_material_ri", {"flat_ri"},
      [](Self& self, Complexes ri) { spec_update_material_ri(self.op.spec, ri); },
      doc::update_material_ri);
  c.def(
      "update_substrate_ri", {"substrate_ri"},
      [](Self& self, Complexes ri) { spec_update_substrate_ri(self.op.spec, ri); },
      "Update substrate RI in-place and recompute effective indices.");
  c.def(
      "update_ambient_ri", {"ambient_ri"},
      [](Self& self, Complexes ri) { spec_update_ambient_ri(self.op.spec, ri); },
      "Update ambient (incident medium) RI in-place and recompute all dependent tables.");
  c.def(
      "set_custom_alpha", {"alpha"},
      [](Self& self, Reals alpha) {
        spec_set_custom_alpha(self.op.spec, alpha);
        // Set only once the spec has taken the values, so a call that throws leaves the flag as it
        // was. Without the flag the pickled state would omit alpha, and a copy would fall back to
        // the alpha of `angles_deg`.
        self.custom_alpha = true;
      },
      "Override the alpha (lateral wave-vector) array with custom per-point values.");
}

// These calls join the front stack's results in `self.op` with back-surface arrays from the
// caller. `self` is const throughout, so one forward pass can serve several sets of back data.
void declare_backside(Class& c) {
  c.def(
      "combine_backside", {"back_t", "back_r", "back_br", "ash"},
      [](const Self& self, Reals back_t, Reals back_r, Reals back_br, Reals ash) {
        // `back_r` stays outside the braces because only this call needs it; the derivative calls
        // below work from the other three arrays.
        return as_tuple(combine_backside(self.op, {back_t, back_br, ash}, back_r));
      },
      doc::combine_backside);
  c.def(
      "combine_backside_deriv", {"back_t", "back_br", "ash"},
      [](const Self& self, Reals back_t, Reals back_br, Reals ash) {
        // The full form is the partial one with every layer active, so the two agree when
        // `n_active` equals the layer count.
        return as_tuple(
            backside_thickness_derivs(self.op, {back_t, back_br, ash}, self.op.spec.n_layers()));
      },
      doc::combine_backside_deriv);
  c.def(
      "combine_backside_deriv_partial", {"n_active", "back_t", "back_br", "ash"},
      [](const Self& self, Size n_active, Reals back_t, Reals back_br, Reals ash) {
        // `n_active` counts from layer 0 on the substrate: after `rolling_forward(4, True)` it is
        // 5, and each returned array has 5 * `n_points` values.
        return as_tuple(backside_thickness_derivs(self.op, {back_t, back_br, ash}, n_active));
      },
      doc::combine_backside_deriv_partial);
  c.def(
      "get_backside_ri_deriv", {"back_t", "back_br", "ash", "spechar"},
      [](const Self& self, Array<double> back_t, Array<double> back_br, Array<double> ash,
         SpectralChar code) {
        const BackSide back{back_t.values(), back_br.values(), ash.values()};
        return as_tuple(combine_backside_ri_deriv(self.op, back, code));
      },
      doc::get_backside_ri_deriv);
}

void declare_copies(Class& c) {
  c.def(
      "ambient_path_phase", {}, [](const Self& self) { return ambient_path_phase(self.op); },
      "Compute ambient path phase. Returns ``[n_points]``.");
  c.def(
      "d_ambient_path_phase", {},
      [](const Self& self) { return d_ambient_path_phase(self.op.spec); },
      "Compute thickness derivative of ambient path phase. Returns ``[n_layers * n_points]``.");
  // `as_tuple` moves from the value that `planes_of` returns; the engine's own `total_m` is
  // reached through a const `self` and stays as it is.
  c.def(
      "get_total_m", {},
      [](const Self& self) { return as_tuple(planes_of(self.op.spec.grid, self.op.total_m)); },
      "Get the total transfer matrix components.");
  c.def(
      "get_amplitudes", {}, [](const Self& self) { return as_tuple(get_amplitudes(self.op)); },
      "Get the amplitude coefficients ``(t, tau, btau, bt)``.");
  c.def(
      "get_m_right", {"layer"},
      [](const Self& self, Size layer) { return as_tuple(get_m_right(self.op, layer)); },
      "Get the right partial-product matrix for a layer.");
  c.def(
      "get_eff_n", {"layer"}, [](Self& self, Size layer) { return get_eff_n(self.op.spec, layer); },
      "Get the effective refractive index for a layer.");
}

// The getters read `self.op` at each access, so they follow later updates and not the arguments
// given at construction. Only `thicknesses` can be assigned.
void declare_properties(Class& c) {
  c.def_getter(
      "n_points", [](const Self& self) { return self.op.spec.grid.n_points; },
      "Number of spectral points (= n_angles * n_pols * n_wavelengths).");
  c.def_getter(
      "n_layers", [](const Self& self) { return self.op.spec.n_layers(); }, "Number of layers.");
  c.def_getter(
      "n_wavelengths", [](const Self& self) { return self.op.spec.grid.n_wavelengths; },
      "Number of wavelengths.");
  c.def_getter(
      "n_angles", [](const Self& self) { return self.op.spec.grid.n_angles; }, "Number of angles.");
  // With `pol` = 2 the S points come first, so this is also the index of the first P point: 2
  // angles and 100 wavelengths make 400 points, with P starting at 200.
  c.def_getter(
      "s_count", [](const Self& self) { return self.op.spec.grid.s_count; },
      "S-polarization point count.");
  // The lambda returns the vector by value, so changing an element of the array in Python leaves
  // the design alone. Assign a whole array to change it.
  c.def_getter(
      "thicknesses", [](const Self& self) { return self.op.thicknesses; },
      "Get layer thicknesses as numpy array.");
  c.def_setter(
      "thicknesses", {"d"}, [](Self& self, Array<double> d) { set_thicknesses(self, d); },
      "Set layer thicknesses from an array.");
  c.def_getter(
      "alpha", [](const Self& self) { return get_alpha(self.op.spec); },
      "Get alpha (lateral wave vector component) per point.");
  c.def_getter(
      "eff_na", [](const Self& self) { return get_eff_na(self.op.spec); },
      "Effective ambient refractive index per point. Length: `n_points`.");
  c.def_getter(
      "eff_ns", [](const Self& self) { return get_eff_ns(self.op.spec); },
      "Effective substrate refractive index per point. Length: `n_points`.");
}

/// The state, and the function that rebuilds an object from it, which is looked up afresh.
std::pair<Dict, Object> reduced(const Self& self) {
  // The state is complete before the rebuild function is looked up, so a failure to build it is
  // reported first.
  Dict state = build_pickle_state(self);
  return {std::move(state), unpickler<Self>()};
}

// Pickling and deep copying share one path, `reduced` followed by `restore_from_state`. A new
// field that must survive a copy therefore has to be added to both the building and the restoring
// of the state.
void declare_pickling(Class& c) {
  c.def(
      "__reduce__", {},
      [](const Self& self) {
        const auto [state, rebuild] = reduced(self);
        // The pickle protocol expects a callable and a tuple of its arguments. The inner tuple is
        // that argument list with the dictionary as its one element, so loading amounts to
        // `rebuild(state)`.
        return std::tuple(rebuild, to_python(std::tuple(state.object())));
      },
      "");
  // Static, because no object exists yet when a pickle is loaded.
  c.def_static(
      "_from_pickle", {"state"}, [](Dict state) { return restore_from_state(state); },
      "Reconstruct from pickled dict. Used by ``__reduce__``.");
  // A copy is what unpickling would give, and fails where pickling would.
  c.def(
      "__deepcopy__", {"_memo"},
      [](const Self& self, Object) { return restore_from_state(reduced(self).first); }, "");
}

}  // namespace

// Creates the class, then adds its members group by group. The order of these calls is visible in
// Python's listing, so moving one changes what users see. In use, the groups build on each other
// through `self.op`: construct, run a pass, then read spectra, derivatives or backside results.
void declare_koraprops(Module& module) {
  Class c = module.def_class<Self>(doc::PyKoraProps);
  declare_construction(c);
  declare_spectra(c);
  declare_index_derivatives(c);
  declare_single_layer_steps(c);
  declare_updates(c);
  declare_backside(c);
  declare_copies(c);
  declare_properties(c);
  declare_pickling(c);
}

}  // namespace quarzen::python

// The functions of `quarzen.optical` that work on the caller's own per-point arrays.
#include "python/optical/pykoraprops.hpp"

#include "optical/props/substrate.hpp"
#include "python/interface.hpp"

namespace quarzen::python {
namespace {

using namespace optical;

// Registers three free functions with the Python module, each with its argument names and
// docstring. The lambdas receive the arguments already converted to C++ types, pass them on to the
// functions of `optical` and keep nothing between calls. Two of them combine per-wavelength tables
// with a per-point `alpha`; the third works on arrays that are all per point.
constexpr const char* compute_ash_doc =
    R"(Compute substrate attenuation factor æ (ash) per spectral point.

Returns a 1-D array of length ``len(alpha)`` (= n_points).

Parameters
----------
wavelengths : array[f64]
    Wavelengths in nm, length ``n_wavelengths``.
substrate_ri : array[complex128]
    Substrate complex RI per wavelength, length ``n_wavelengths``.
alpha : array[f64]
    Lateral wave-vector component per point, length ``n_points``.
substrate_thickness_mm : float
    Substrate thickness in millimetres.
n_wavelengths : int
    Number of wavelengths.)";

constexpr const char* compute_bare_back_refl_doc =
    R"(Compute bare-interface back reflectance per spectral point.

Returns a 1-D array of length ``len(alpha)`` (= n_points).

Parameters
----------
substrate_ri : array[complex128]
    Substrate complex RI per wavelength, length ``n_wavelengths``.
exit_ri : array[complex128]
    Exit medium complex RI per wavelength, length ``n_wavelengths``.
alpha : array[f64]
    Lateral wave-vector component per point, length ``n_points``.
is_p_pol : bool
    Whether to use P-polarization effective indices.
n_wavelengths : int
    Number of wavelengths.)";

constexpr const char* compute_spectral_from_amplitudes_doc =
    R"(Compute T, R, BR, or A from pre-computed Fresnel amplitude arrays.

Parameters
----------
t : array[complex128]
    Transmission amplitude, length ``n_points``.
tau : array[complex128]
    Reflection amplitude, length ``n_points``.
btau : array[complex128]
    Back-reflection amplitude, length ``n_points``.
eff_na : array[complex128]
    Effective ambient refractive index, length ``n_points``.
eff_ns : array[complex128]
    Effective substrate refractive index, length ``n_points``.
sc_int : int
    Spectral characteristic ID (matches ``SpectralCharacteristic`` int values).
    Only Trans, Refl, BRefl, and Absorp are supported.

Returns
-------
array[float64]
    Computed spectral characteristic, length ``n_points``.)";

}  // namespace

// Names are paired with the lambda's parameters by position, so a name list and its lambda must be
// reordered together.
void declare_substrate_functions(Module& module) {
  module.def(
      "compute_ash",
      {"wavelengths", "substrate_ri", "alpha", "substrate_thickness_mm", "n_wavelengths"},
      [](Reals wavelengths, Complexes substrate_ri, Reals alpha, double thickness_mm,
         std::size_t n_wavelengths) {
        // `alpha` may be longer than the tables: 3 angles with one polarization and 100
        // wavelengths make 300 points, while both tables hold `n_wavelengths` = 100 entries.
        return compute_ash(wavelengths, substrate_ri, alpha, thickness_mm, n_wavelengths);
      },
      compute_ash_doc);
  module.def(
      "compute_bare_back_refl", {"substrate_ri", "exit_ri", "alpha", "is_p_pol", "n_wavelengths"},
      [](Complexes substrate_ri, Complexes exit_ri, Reals alpha, bool is_p_pol,
         std::size_t n_wavelengths) {
        // One flag covers the whole call, so S and P points need a call each, with their own part
        // of `alpha`.
        return compute_bare_back_refl(substrate_ri, exit_ri, alpha, is_p_pol, n_wavelengths);
      },
      compute_bare_back_refl_doc);
}

// The order of the checks comes from when they run: the code is converted, with `ValueError` for
// an unknown number, before the lambda's body starts, and `values()` is called inside it.
void declare_amplitude_functions(Module& module) {
  // As `Array`s, so that an unknown code is reported before an array that is not contiguous.
  module.def(
      "compute_spectral_from_amplitudes", {"t", "tau", "btau", "eff_na", "eff_ns", "sc_int"},
      [](Array<c64> t, Array<c64> tau, Array<c64> btau, Array<c64> eff_na, Array<c64> eff_ns,
         SpectralChar code) {
        // C++ leaves the order open in which function arguments are evaluated, so which of several
        // non-contiguous arrays is reported first is not fixed.
        return spectral_from_amplitudes(t.values(), tau.values(), btau.values(), eff_na.values(),
                                        eff_ns.values(), code);
      },
      compute_spectral_from_amplitudes_doc);
}

}  // namespace quarzen::python

// The docstrings of PyMeritEvaluator.
#pragma once

namespace quarzen::python::doc::merit {

// Holds the docstrings that the bindings attach to the evaluator class and its members, and that
// the stub generator prints into the type stubs. The texts are raw literals, so they may hold line
// breaks and backslashes, but a closing parenthesis followed by a double quote would end one
// early. Three double quotes in a row would end the Python docstring in the stub. Text starts
// directly after the opening parenthesis and continuation lines stay unindented, because the
// generator adds the indentation itself.
inline constexpr const char* evaluator = R"(Merit function evaluator.

Aggregates multiple target types (conventional, integral, color, stress)
and computes merit function, gradient, Jacobian, and residuals.

Receives its spectra from the application's optical model and does all evaluation
arithmetic inside the module, to keep the cost of crossing the Python boundary small.)";

// The two sizes named here are the ones that the array shapes in the later texts refer to.
inline constexpr const char* init = R"(Create an evaluator without targets.

Parameters
----------
n_wavelengths : int
    Number of wavelengths.
n_params : int
    Number of design parameters (layers).)";

inline constexpr const char* set_weights = R"(Set the weights for each target type.

Parameters
----------
conventional : float
    Weight of the conventional targets.
integral : float
    Weight of the integral targets.
color : float
    Weight of the color targets.
stress : float
    Weight of the stress targets.)";

// The four arrays run in parallel, one entry per wavelength: with 31 wavelengths each has 31
// entries, and entry 5 of all four describes the same wavelength. `target_values2` has no default,
// so it must be passed even when no qualifier is Range.
inline constexpr const char* add_conventional_target = R"(Add a conventional (spectral) target.

Parameters
----------
spechar_id : int
    SpectralChar code of the spectrum.
target_values : array[f64]
    Target values; the lower bounds for Range ``[n_wavelengths]``.
target_values2 : array[f64]
    Upper bounds for Range ``[n_wavelengths]``.
tolerances : array[f64]
    Tolerances, which divide the residuals ``[n_wavelengths]``.
qualifiers : array[u8]
    Qualifiers per wavelength: 0=None, 1=Above, 2=Below, 3=Range.
weight : float
    Weight in the merit function.)";

// Unlike the conventional target, this one has a single target value and a single qualifier; just
// `weights` runs over the wavelengths.
inline constexpr const char* add_integral_target = R"(Add an integral target.

Parameters
----------
spechar_id : int
    SpectralChar code of the spectrum.
weights : array[f64]
    Integration weights ``[n_wavelengths]``.
target_value : float
    Target value; the lower bound for Range.
target_value2 : float
    Upper bound for Range.
tolerance : float
    Tolerance, which divides the residual.
qualifier : int
    Qualifier: 0=None, 1=Above, 2=Below, 3=Range.
merit_weight : float
    Weight in the merit function.)";

// Row-major means the three rows lie end to end: with 31 wavelengths the array has 93 entries, X
// from 0, Y from 31 and Z from 62. For `color_component2`, None beside component 0 selects
// component 1. The × signs are multi-byte characters, which the stub generator copies byte by byte
// unchanged.
inline constexpr const char* add_color_target = R"(Add a color target.

Parameters
----------
spechar_id : int
    SpectralChar code of the spectrum.
xyz_weights : array[f64]
    Integration weights ``[3 × n_wavelengths]``, row-major.
    Row 0: X weights (color-matching function × illuminant).
    Row 1: Y weights (color-matching function × illuminant).
    Row 2: Z weights (color-matching function × illuminant).
color_space : int
    Color space enum: 0=Chromaticities, 1=Tristimulus, 2=Lab, etc.
color_component : int
    Index of the constrained coordinate (0 to 2, or 3 for Chromaticities).
color_component2 : int or None
    Index of the second coordinate of an R target; None for the next one, cyclically.
target_value : float
    Target value of the coordinate.
tolerance : float
    Tolerance, which divides the residual.
qualifier : int
    Color qualifier: 0=Blank, 1=A, 2=B, 3=C, 4=R.
xyz_ref : tuple[float, float, float]
    XYZ of the reference white.
merit_weight : float
    Weight in the merit function.
anchor_xyz : tuple[float, float, float] or None
    XYZ of the anchor color for qualifier C.)";

inline constexpr const char* add_color_polygon = R"(Add a polygon for an R-qualified color target.

Parameters
----------
target_index : int
    Position of the target among the color targets, from 0.
polygon : list[tuple[float, float]]
    Vertices in the plane of the target's two coordinates.)";

// The factors follow the layers, so their count is `n_params` and not `n_wavelengths`.
inline constexpr const char* add_stress_target = R"(Add a stress/thickness target.

Parameters
----------
layer_factors : array[f64]
    Factor of each layer's thickness ``[n_params]``.
target_value : float
    Target value; the lower bound for Range.
target_value2 : float
    Upper bound for Range.
tolerance : float
    Tolerance, which divides the residual.
qualifier : int
    Qualifier: 0=None, 1=Above, 2=Below, 3=Range.
merit_weight : float
    Weight in the merit function.)";

inline constexpr const char* clear = "Clear all targets.";

// This and the next text belong to properties, so they have no parameter section.
inline constexpr const char* n_residuals = "Get the total number of residuals.";

inline constexpr const char* spechar_ids = "Get the list of spechar IDs needed for evaluation.";

// The root is taken over the whole sum: weighted contributions of 9 and 16 give a merit of 5, not
// 7.
inline constexpr const char* compute_merit = R"(Compute the merit function value.

Parameters
----------
spectra : dict[int, array[f64]]
    Map of spechar_id → spectral values ``[n_wavelengths]``.
thicknesses : array[f64]
    Layer thicknesses ``[n_params]`` (for stress targets).

Returns
-------
float
    Merit function value: ``sqrt(weighted sum of MF² contributions)``.)";

// The result has one entry per layer, while `derivs` has one per layer and wavelength: 4 layers
// and 31 wavelengths mean 124 derivatives per spectrum and a gradient of 4.
inline constexpr const char* compute_gradient = R"(Compute the gradient of the merit function.

Parameters
----------
spectra : dict[int, array[f64]]
    Map of spechar_id → spectral values ``[n_wavelengths]``.
derivs : dict[int, array[f64]]
    Map of spechar_id → spectral derivatives ``[n_params × n_wavelengths]``.
thicknesses : array[f64]
    Layer thicknesses ``[n_params]``.

Returns
-------
array[f64]
    Gradient vector ``[n_params]``.)";

// The matrix comes back flat, so callers index it themselves: residual r and parameter p lie at r
// * n_params + p. With 4 parameters, residual 2 and parameter 1 are at 9.
inline constexpr const char* compute_jacobian = R"(Compute the Jacobian matrix.

Parameters
----------
spectra : dict[int, array[f64]]
    Map of spechar_id → spectral values ``[n_wavelengths]``.
derivs : dict[int, array[f64]]
    Map of spechar_id → spectral derivatives ``[n_params × n_wavelengths]``.
thicknesses : array[f64]
    Layer thicknesses ``[n_params]``.

Returns
-------
array[f64]
    Jacobian matrix ``[n_residuals × n_params]``, row-major (flat).)";

// The result is described as the derivative of the squared merit, whereas the gradient text speaks
// of the merit itself, so the two differ in scale. In `v_spechars`, position p and wavelength w
// lie at p * n_wavelengths + w: with 31 wavelengths, position 2 and wavelength 5 are at 67.
inline constexpr const char* compute_needle_sensitivity =
    R"(Compute needle sensitivity at multiple z positions.

Uses the same chain rule as :meth:`compute_gradient` but with
``v_spechar`` (spectral sensitivity to a virtual needle layer) instead
of thickness derivatives. The output dimension is ``n_positions``
(number of z points) rather than ``n_params``.

Parameters
----------
spectra : dict[int, array[f64]]
    Map of spechar_id → spectral values ``[n_wavelengths]``.
v_spechars : dict[int, array[f64]]
    Map of spechar_id → needle sensitivity ``[n_positions × n_wavelengths]``, row-major.
n_positions : int
    Number of z positions.

Returns
-------
array[f64]
    Sensitivity vector ``[n_positions]``: ``d(MF²)/dz`` at each position.)";

// The length equals the `n_residuals` property, and also the number of rows of the Jacobian.
inline constexpr const char* compute_residuals = R"(Compute all residuals.

Parameters
----------
spectra : dict[int, array[f64]]
    Map of spechar_id → spectral values ``[n_wavelengths]``.
thicknesses : array[f64]
    Layer thicknesses ``[n_params]``.

Returns
-------
array[f64]
    Residual vector ``[n_residuals]``.)";

// The fixed byte order is part of the format, so the bytes do not depend on the byte order of the
// machine that wrote them.
inline constexpr const char* reduce =
    "Pickle support: serialize to bytes in the little-endian record format.";

inline constexpr const char* from_pickle =
    "Pickle support: reconstruct from bytes in the little-endian record format.";

inline constexpr const char* deepcopy =
    "Deep copy, made through the same serialization as a pickle.";

// The partial merits also take an `apply_weight` flag, which these one-line texts leave to the
// signature.
inline constexpr const char* get_partial_merit_conventional =
    "Get partial merit for conventional targets only.";

inline constexpr const char* get_partial_merit_integral =
    "Get partial merit for integral targets only.";

inline constexpr const char* get_partial_merit_color = "Get partial merit for color targets only.";

inline constexpr const char* get_partial_merit_stress =
    "Get partial merit for stress targets only.";

}  // namespace quarzen::python::doc::merit

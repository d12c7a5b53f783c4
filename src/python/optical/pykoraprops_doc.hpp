// The docstrings of `PyKoraProps` that are longer than a line.
#pragma once

namespace quarzen::python::doc {

// Keeps the longer help texts of the Python class as raw string constants, each named where its
// method is declared. Together they set out the calling order: construct, run `forward`, then
// `calc_m_left_right` or one of the derivative steps where needed, then read. Results are
// described as flat arrays whose lengths are multiples of `n_points`. Nothing ties the texts to
// the code, so a changed order or shape must be carried over by hand.
inline constexpr const char* PyKoraProps =
    R"(Optical properties engine, wrapping a ``KoraProps`` and its ``Spec``.

A thin wrapper that accepts and returns NumPy arrays. The only reference to the
``Spec`` lives inside ``self.op.spec``, which allows it to be changed in place.)";

// The convention N = n - ik fixes the sign for an absorbing material: an index of 2 with an
// extinction of 0.1 is entered as `2-0.1j`. The opposite sign would describe gain.
inline constexpr const char* koraprops_new =
    R"(Create a design. Layer 0 lies on the substrate; indices are N = n - ik.

Parameters
----------
wavelengths : array[float64]
    Wavelengths in nm, ``[n_wl]``.
angles_deg : array[float64]
    Angles of incidence in degrees, ``[n_angles]``.
pol : int
    0 = S, 1 = P, 2 = A (the S points followed by the P points).
ambient_ri : array[complex128]
    Ambient RI per wavelength, ``[n_wl]``.
substrate_ri : array[complex128]
    Substrate RI per wavelength, ``[n_wl]``.
material_ri : array[complex128]
    Flat material RI table, ``[n_materials * n_wl]``, row-major per material.
n_materials : int
    Number of distinct materials.
layer2material : list[int]
    Material index of each layer.
thicknesses : list[float]
    Thickness of each layer in nm.)";

inline constexpr const char* new_with_alpha =
    R"(Create a ``PyKoraProps`` with per-wavelength alpha (lateral wave-vector).

Used for stacks where Snell's law through dispersive media gives a
different incidence angle at each wavelength. ``alpha_per_wl`` has
length ``n_wl``; the resulting Spec has ``n_angles = 1``.)";

// Caching is by code, so results for two codes can be held side by side. Two results for one code,
// say before and after a thickness change, need a copy of the first.
inline constexpr const char* get_spectral =
    R"(Get a spectral characteristic as a 1-D numpy array ``[n_points]``.

Reuses a cached numpy buffer: zero allocation after first call for each
``spechar``. Copy the result to keep it across the next call with that code.)";

inline constexpr const char* get_spectral_deriv =
    R"(Get thickness derivatives of a spectral characteristic.

Returns a flat 1-D array ``[n_layers * n_points]``, per nm.
Reuses a cached numpy buffer when possible.)";

// `n_active` is a count and `j` an index, hence the + 1: after `rolling_forward(0, True)` one
// layer is active and the array has `n_points` values.
inline constexpr const char* get_spectral_deriv_partial =
    R"(Get thickness derivatives for a partial stack (first ``n_active`` layers).

Returns a flat 1-D array ``[n_active * n_points]``.
After ``rolling_forward(j, True)``, call with ``n_active = j + 1``.)";

inline constexpr const char* forward_ri_deriv = R"(Compute RI derivatives for all layers.

Must be called after :meth:`forward`. Populates internal RI derivative
buffers that can be read via :meth:`get_spectral_ri_deriv`.)";

// With 300 points, layer 2 and point 5 lie at entry 605 of both arrays.
inline constexpr const char* get_spectral_ri_deriv =
    R"(Get the RI derivative of a spectral characteristic.

Returns a tuple ``(d_nr, d_k)`` where each is a 1-D array of length
``n_layers * n_points``:

- ``d_nr[layer * n_points + i]`` = ``∂(spectral)/∂n_r`` at point *i* for layer *j*
- ``d_k[layer * n_points + i]`` = ``∂(spectral)/∂k`` at point *i* for layer *j*

Must be called after :meth:`forward_ri_deriv`.)";

inline constexpr const char* forward_substrate_ri_deriv =
    R"(Compute substrate RI derivatives for all spectral points.

Must be called after :meth:`forward`. Populates internal substrate RI
derivative buffers readable via :meth:`get_spectral_substrate_ri_deriv`.)";

inline constexpr const char* get_spectral_substrate_ri_deriv =
    R"(Get the substrate RI derivative of a spectral characteristic.

Returns ``(d_nr, d_k)`` where each is a 1-D array of length ``n_points``.
Must be called after :meth:`forward_substrate_ri_deriv`.)";

// The method takes the substrate's thickness in millimetres, unlike the layers, which are in
// nanometres.
inline constexpr const char* get_backside_substrate_ri_deriv =
    R"(Get backside-combined substrate RI derivatives for a spectral characteristic.

Returns ``(d_nr, d_k)`` where each is a 1-D array of length ``n_points``.
Must be called after :meth:`forward_substrate_ri_deriv`.)";

// Depths count from the substrate and not from the layer's own lower face: with layers 0 and 1 of
// 100 and 50 nm, depths inside layer 1 run from 100 to 150.
inline constexpr const char* get_v_spechar = R"(Needle sensitivity for a spectral characteristic.

``z`` holds depths in nm from the substrate, inside ``layer``.
``material_ri`` is the candidate material RI per wavelength ``[n_wl]``.
Returns a flat 1-D array ``[z_len * n_points]``.
Must be called after :meth:`forward` and :meth:`calc_m_left_right`.)";

inline constexpr const char* get_drugate_spectral_deriv =
    R"(Per-fraction spectral derivatives for a rugate layer.

Returns a flat 1-D array ``[n_slices * n_points]``.
Must be called after :meth:`forward` and :meth:`calc_m_left_right`.)";

// With 2 parameters and 3 slices, entries 0 to 2 of `jacobian` belong to the first parameter and 3
// to 5 to the second.
inline constexpr const char* get_drugate_spectral_deriv_params =
    R"(Per-parameter spectral derivatives for a rugate layer.

Chains the per-fraction derivatives with ``jacobian`` inside the module.
``jacobian`` is flat, ``[n_params * n_slices]``, row-major by parameter.
Returns a flat 1-D array ``[n_params * n_points]``.)";

// The order follows the layer numbering, from the substrate upwards, so after the step for layer 2
// three layers are in the stack.
inline constexpr const char* rolling_forward = R"(Incremental layer-by-layer forward pass.

Start with ``layer = -1``, then add the layers 0, 1, ... in turn.)";

// Row-major per material means that with 100 wavelengths, material 2 at wavelength 5 is entry 205.
inline constexpr const char* update_material_ri =
    R"(Update material RI in-place and recompute the material tables.

``flat_ri`` is ``[n_materials * n_wl]``, row-major per material.
Requires the ``Spec`` to be unshared, which it always is.)";

inline constexpr const char* combine_backside = R"(Compute combined backside spectral properties.

Returns ``(T, R, BR, A)``, each a 1-D array ``[n_points]``.)";

inline constexpr const char* combine_backside_deriv =
    R"(Compute combined backside spectral derivatives.

Returns ``(dT, dR, dBR, dA)``, each a flat 1-D array ``[n_layers * n_points]``.)";

// For `n_active` = 3 the last rolling call has to be `rolling_forward(2, True)`; its second
// argument is what asks for the derivatives used here.
inline constexpr const char* combine_backside_deriv_partial =
    R"(Like :meth:`combine_backside_deriv` but for a partial stack.

Returns ``(dT, dR, dBR, dA)``, each a flat 1-D array ``[n_active * n_points]``.
Must be called after ``rolling_forward(n_active - 1, True)``.)";

// The full order is :meth:`forward`, :meth:`forward_ri_deriv`, then this call, since the second
// step itself builds on the first.
inline constexpr const char* get_backside_ri_deriv =
    R"(Get RI derivatives for a backside-corrected spectral characteristic.

Chains the front-surface RI derivatives through the backside combination formula.
Returns ``(d_nr, d_k)`` for the requested ``spechar``.
Must be called after :meth:`forward_ri_deriv`.)";

}  // namespace quarzen::python::doc

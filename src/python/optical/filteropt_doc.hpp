// The docstrings of the filter functions.
#pragma once

namespace quarzen::python::doc {

// Holds the Python help texts of two filter functions as constants in a header. Each is a raw
// string, so line breaks and backquotes reach Python as typed, and `inline` lets several source
// files include the header and share one definition. The texts state the array shapes a caller has
// to keep to, so a changed layout must be carried over here as well.
inline constexpr const char* matmul_chain_transmittance =
    R"(Chain-multiply 2×2 transfer matrices and compute transmittance.

Parameters
----------
m_blocks : list[tuple[array, array, array, array]]
    List of (m00, m01, m10, m11) per block, each array ``[n_wavelengths]``.
eff_na : array[complex128]
    Effective ambient RI per wavelength ``[n_wavelengths]``.
eff_ns : array[complex128]
    Effective substrate RI per wavelength ``[n_wavelengths]``.

Returns
-------
array[float64]
    Transmittance per wavelength ``[n_wavelengths]``.)";

// The first table axis has one entry more than the largest index, because index 0 has an entry
// too: a `max_index` of 20 gives `n` = 21.
inline constexpr const char* filter_optimize =
    R"(Run the parallel filter optimization entirely in the module's compiled code.

Pre-computed M-block tables are passed as 3D arrays ``[max_index+1, 4, n_wavelengths]``.
The GIL is released during optimization; callbacks briefly re-acquire it.

Parameters
----------
mirror_h, mirror_l, spacer_h, spacer_l : ndarray[complex128] shape ``[n, 4, nw]``
    M-block tables for H/L mirrors and spacers.
eff_na, eff_ns : ndarray[complex128] shape ``[nw]``
    Effective ambient/substrate refractive indices.
target_values, target_tolerances : ndarray[float64] shape ``[nw]``
target_qualifiers : ndarray[uint8] shape ``[nw]``
    0=NONE, 1=ABOVE, 2=BELOW.
init_mirrors, init_spacers : list[int]
symmetrical_mirrors, symmetrical_cavities : bool
max_spacer : int
n_tasks : int
seed : int
on_solution : callable(mirrors, spacers, merit), optional
on_iteration : callable(eval_count) -> bool, optional

Returns
-------
int
    Total number of merit evaluations performed.)";

}  // namespace quarzen::python::doc

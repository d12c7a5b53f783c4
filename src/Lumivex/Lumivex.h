// Lumivex: transfer-matrix computations for thin-film stacks, for callers in C, C++ or any
// language with a foreign-function interface.
//
// Physics
//   Layer 0 lies on the substrate and the last layer faces the ambient medium. Layer j has the
//   characteristic matrix
//
//       L_j = | cos(delta)          i sin(delta) / eta |     delta = 2 pi q d / lambda
//             | i eta sin(delta)    cos(delta)         |     q = sqrt(n^2 - alpha^2)
//
//   with the principal square root, and the stack has M = L_(n-1) ... L_1 L_0.
//
// Arguments that recur
//   wavelengths   n_wavelengths vacuum wavelengths lambda
//   thicknesses   n_layers thicknesses d, in the unit of the wavelengths
//   alpha         n sin(angle of incidence), which is the same in every medium
//   ri            the refractive index n of each layer at each wavelength; n - ik where it absorbs
//   eff_n         its admittance eta for the polarisation in use: q for S, n^2 / q for P
//   eff_na        the admittance of the ambient medium: ONE value, for all wavelengths
//   eff_ns        n_wavelengths admittances of the substrate
//
// Layouts, for layer j, wavelength w, matrix row r and column c
//   per-layer pointers       [j][w]; layers of one material may share a pointer
//   flat layer table         [j * n_wavelengths + w]
//   matrix block             [(2 * r + c) * n_wavelengths + w]
//   per-layer matrix block   [(4 * j + 2 * r + c) * n_wavelengths + w]
//
// Contract
//   The caller owns every array, and the library keeps no pointer. Pointers and lengths are not
//   checked; a negative count is taken as 0. Every function but `init` returns 0, unless it could
//   not obtain working memory: then it returns -1 and its outputs are incomplete. Any number of
//   threads may compute at once, into separate outputs. A call that shares its wavelengths with
//   the threads of `init` returns when those threads have no work left, also that of other callers,
//   and so does such a call without wavelengths.
#pragma once

#ifdef __cplusplus
#include <complex>
using LumivexComplex = std::complex<double>;
extern "C" {
#else
#include <stdbool.h>
typedef struct {
  double re, im;
} LumivexComplex;
#endif

/// The planes of an amplitude output: an array of pointers to arrays that the caller provides.
///
/// The first four hold n_wavelengths values. The last three hold one such row per layer, of
/// derivatives by that layer's thickness; without `calc_derivatives` their pointers are not read.
enum LumivexPlane {
  LUMIVEX_T,     ///< Transmission amplitude for light from the ambient medium.
  LUMIVEX_BT,    ///< Transmission amplitude for light from the substrate.
  LUMIVEX_TAU,   ///< Reflection amplitude on the ambient side.
  LUMIVEX_BTAU,  ///< Reflection amplitude on the substrate side.
  LUMIVEX_DT,
  LUMIVEX_DTAU,
  LUMIVEX_DBTAU
};

/// Sets how many threads, the caller's included, share the wavelengths of one call, and returns
/// that number. Until then every call runs on the calling thread alone.
///
/// For 0 or less the number follows the hardware threads: all of up to two, otherwise all but one,
/// and 0 if their count is unknown. If the threads cannot be started, none is kept and the result
/// is 1. Must not be called while another thread is inside the library.
///
/// A forked child computes alone until it calls `init` itself. On Windows the threads keep the
/// library loaded: call `init(1)` before `FreeLibrary` to be rid of both.
int init(int n_threads);

/// Writes the stack matrix M into the matrix block `m`. `ri` and `eff_n` are per-layer pointers.
int calc_M(int n_wavelengths, int n_layers, const double* wavelengths, const double* thicknesses,
           const LumivexComplex* const* ri, const LumivexComplex* const* eff_n, double alpha,
           LumivexComplex* m);

/// As `calc_M`, with `ri` and `eff_n` as flat layer tables. The matrix block `m_below_top` receives
/// the product of all layers but the last; without layers it is left untouched.
int forward(int n_wavelengths, int n_layers, const double* wavelengths, const double* thicknesses,
            const LumivexComplex* ri, const LumivexComplex* eff_n, double alpha, LumivexComplex* m,
            LumivexComplex* m_below_top);

/// Writes M into the matrix block `m`, every L_j into the per-layer matrix block `mj`, and every
/// derivative of M by a thickness into the per-layer matrix block `dm`. `ri` and `eff_n` are flat
/// layer tables.
int forward_backward(int n_wavelengths, int n_layers, const double* wavelengths,
                     const double* thicknesses, const LumivexComplex* ri,
                     const LumivexComplex* eff_n, double alpha, LumivexComplex* m,
                     LumivexComplex* mj, LumivexComplex* dm);

/// Adds the layers from `first_top_layer` upwards one at a time, and gives the amplitudes of the
/// coating after each. `ri` and `eff_n` are per-layer pointers for the whole stack.
///
/// The matrix block `m` is the product of the layers below, as `calc_M` gives it; it is not read if
/// `first_top_layer` is 0. `top_props[k]` receives the planes (`LumivexPlane`) of the coating that
/// ends with layer `first_top_layer + k`; its derivative planes have k + 1 rows, one for each layer
/// added so far.
int update_top_props(int n_wavelengths, int n_layers, const double* wavelengths,
                     const double* thicknesses, const LumivexComplex* const* ri,
                     const LumivexComplex* const* eff_n, const LumivexComplex* eff_na,
                     const LumivexComplex* eff_ns, double alpha, const LumivexComplex* m,
                     int first_top_layer, LumivexComplex* const* const* top_props,
                     bool calc_derivatives);

/// Writes the amplitudes of a stack of lossless layers into the planes `props` (`LumivexPlane`), on
/// the calling thread. `ri` and `eff_n` are per-layer pointers, of which only the real parts count.
/// A wavelength at which some layer has n < alpha comes out as NaN.
int update_koraprops_real_n(int n_wavelengths, int n_layers, const double* wavelengths,
                            const double* thicknesses, const LumivexComplex* const* ri,
                            const LumivexComplex* const* eff_n, const LumivexComplex* eff_na,
                            const LumivexComplex* eff_ns, double alpha,
                            LumivexComplex* const* props, bool calc_derivatives);

/// As `update_koraprops_real_n`, with vector instructions and, above 128 wavelengths, with the
/// threads of `init`. The last bits may depend on the processor and on the number of threads.
int update_koraprops_real_n_simd(int n_wavelengths, int n_layers, const double* wavelengths,
                                 const double* thicknesses, const LumivexComplex* const* ri,
                                 const LumivexComplex* const* eff_n, const LumivexComplex* eff_na,
                                 const LumivexComplex* eff_ns, double alpha,
                                 LumivexComplex* const* props, bool calc_derivatives);

/// Writes the product mats[n_mats - 1] ... mats[1] mats[0] of matrix blocks into `out`, on the
/// calling thread. `out` may be `mats[0]` but must overlap no other factor; without factors it is
/// left untouched.
int matmul_22X(int n_mats, int n_wavelengths, const LumivexComplex* const* mats,
               LumivexComplex* out);

/// Needle sensitivities: the change of t, tau and btau per unit thickness when a thin slab of one
/// layer, the host, is replaced by another material. Computed in single precision, on the calling
/// thread; a real phase beyond 1e7 radians is taken as 0.
///
///   m_left, m_right               matrix blocks: the products of the layers on the ambient side
///                                 and on the substrate side of the host; null for none
///   layer_ri, layer_eff_n         n and eta of the host, n_wavelengths values each
///   material_ri, material_eff_n   the same of the needle
///   z                             n_z depths: first the host's boundary on the substrate side,
///                                 last its other boundary, the rest in any order
///   t, bt, tau, btau              the amplitudes of the stack as it is, n_wavelengths values each;
///                                 `tau` is read only for `v_tau`, `bt` and `btau` for `v_btau`
///   v_t, v_tau, v_btau            results, n_z rows of n_wavelengths values; null if not wanted
int calc_v_t_tau(int n_wavelengths, int n_z, const LumivexComplex* m_left,
                 const LumivexComplex* m_right, const LumivexComplex* layer_ri,
                 const LumivexComplex* layer_eff_n, const LumivexComplex* material_ri,
                 const double* z, const LumivexComplex* material_eff_n, double alpha,
                 const double* wavelengths, const LumivexComplex* eff_na,
                 const LumivexComplex* eff_ns, const LumivexComplex* t, const LumivexComplex* bt,
                 const LumivexComplex* tau, const LumivexComplex* btau, LumivexComplex* v_t,
                 LumivexComplex* v_tau, LumivexComplex* v_btau);

#ifdef __cplusplus
}
#endif

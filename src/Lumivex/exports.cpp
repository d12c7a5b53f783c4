// The nine exported functions: each wraps the caller's arrays in views and routes them to a kernel.
#include <algorithm>
#include <exception>

#include "Lumivex/Lumivex.h"
#include "Lumivex/kernels.hpp"
#include "Lumivex/process_pool.hpp"

using namespace lumivex;

namespace {

// Negative counts must become 0 before they reach a std::size_t, where -1 would turn into a huge
// length. The 64-bit result also keeps products in range: for 600000000 wavelengths, 4 * count(n)
// is 2400000000, more than a 32-bit int holds.
std::int64_t count(int n) { return std::max(n, 0); }

/// Turns the outcome of `work` into the status of an export, which no exception may leave.
template <class Work>
int status_of(Work work) noexcept {
  // std::bad_alloc, which the kernels may throw, derives from std::exception and so becomes -1.
  // Something thrown of an unrelated type would meet the noexcept boundary and end the process.
  try {
    work();
    return 0;
  } catch (const std::exception&) {
    return -1;
  }
}

// Runs `kernel` once per share and reports the outcome as a status. std::cref passes a reference
// to this frame's object instead of a copy, so run_shares must not return while a share is still
// running.
template <class Kernel>
int split_evenly(int n_wavelengths, Kernel kernel) noexcept {
  return status_of([&] { run_shares(even_split, count(n_wavelengths), std::cref(kernel)); });
}

// The pointer form attaches no shape to `ri` and `eff_n`: kernels reach a row as ri[j], and the
// number of thicknesses alone says how many rows there are.
PointerStack stack_of(int n_wavelengths, int n_layers, const double* wavelengths,
                      const double* thicknesses, const Value* const* ri, const Value* const* eff_n,
                      double alpha) {
  return {{count(n_wavelengths), wavelengths}, {count(n_layers), thicknesses}, ri, eff_n, alpha};
}

// The flat form needs both clamped counts to find a row. With 7 wavelengths, layer 2 at wavelength
// 3 is element 2 * 7 + 3 = 17.
FlatStack stack_of(int n_wavelengths, int n_layers, const double* wavelengths,
                   const double* thicknesses, const Value* ri, const Value* eff_n, double alpha) {
  const std::int64_t n_w = count(n_wavelengths), n_l = count(n_layers);
  return {{n_w, wavelengths}, {n_l, thicknesses}, {n_l, n_w, ri}, {n_l, n_w, eff_n}, alpha};
}

// `Element` is deduced as const for inputs and mutable for outputs. With 7 wavelengths, row 1,
// column 0 at wavelength 3 is element (2 * 1 + 0) * 7 + 3 = 17. A null pointer is only stored
// here, and the needle kernel tests for it later.
template <class Element>
ThreeDArray<Element> matrix_block(int n_wavelengths, Element* data) {
  return {2, 2, count(n_wavelengths), data};
}

}  // namespace

// The number goes on unclamped, because 0 and negative values are requests of their own here.
int init(int n_threads) { return set_thread_count(n_threads); }

int calc_M(int n_wavelengths, int n_layers, const double* wavelengths, const double* thicknesses,
           const Value* const* ri, const Value* const* eff_n, double alpha, Value* m) {
  const auto stack = stack_of(n_wavelengths, n_layers, wavelengths, thicknesses, ri, eff_n, alpha);
  return split_evenly(n_wavelengths,
                      [&](Share share) { calc_M_(share, stack, matrix_block(n_wavelengths, m)); });
}

int forward(int n_wavelengths, int n_layers, const double* wavelengths, const double* thicknesses,
            const Value* ri, const Value* eff_n, double alpha, Value* m, Value* m_below_top) {
  const auto stack = stack_of(n_wavelengths, n_layers, wavelengths, thicknesses, ri, eff_n, alpha);
  // The lambda captures by reference, which is enough because split_evenly finishes before `stack`
  // and the arguments go out of scope.
  return split_evenly(n_wavelengths, [&](Share share) {
    forward_(share, stack, matrix_block(n_wavelengths, m),
             matrix_block(n_wavelengths, m_below_top));
  });
}

int forward_backward(int n_wavelengths, int n_layers, const double* wavelengths,
                     const double* thicknesses, const Value* ri, const Value* eff_n, double alpha,
                     Value* m, Value* mj, Value* dm) {
  const auto stack = stack_of(n_wavelengths, n_layers, wavelengths, thicknesses, ri, eff_n, alpha);
  // Shapes `mj` and `dm` alike. With 7 wavelengths, layer 1, row 0, column 1 starts at element (4
  // * 1 + 0 + 1) * 7 = 35.
  const auto per_layer = [&](Value* data) {
    return FourDArray<Value>{count(n_layers), 2, 2, count(n_wavelengths), data};
  };
  return split_evenly(n_wavelengths, [&](Share share) {
    forward_backward_(share, stack, matrix_block(n_wavelengths, m), per_layer(mj), per_layer(dm));
  });
}

int update_top_props(int n_wavelengths, int n_layers, const double* wavelengths,
                     const double* thicknesses, const Value* const* ri, const Value* const* eff_n,
                     const Value* eff_na, const Value* eff_ns, double alpha, const Value* m,
                     int first_top_layer, const Planes* top_props, bool calc_derivatives) {
  const auto stack = stack_of(n_wavelengths, n_layers, wavelengths, thicknesses, ri, eff_n, alpha);
  // Wrapping `m` reads nothing, so the pointer may be unusable when `first_top_layer` is 0. That
  // index is clamped before its cast to an unsigned type.
  const TopUpdate update{.stack = stack,
                         .media = {eff_na, eff_ns},
                         .m = matrix_block(n_wavelengths, m),
                         .first_top_layer = static_cast<std::size_t>(count(first_top_layer)),
                         .top_props = top_props,
                         .calc_derivatives = calc_derivatives};
  return split_evenly(n_wavelengths, [&](Share share) { update_top_props_(share, update); });
}

int update_koraprops_real_n(int n_wavelengths, int n_layers, const double* wavelengths,
                            const double* thicknesses, const Value* const* ri,
                            const Value* const* eff_n, const Value* eff_na, const Value* eff_ns,
                            double alpha, Planes props, bool calc_derivatives) {
  const auto stack = stack_of(n_wavelengths, n_layers, wavelengths, thicknesses, ri, eff_n, alpha);
  const RealIndexUpdate update{stack, {eff_na, eff_ns}, props, calc_derivatives};
  // One share covers the full range, so the thread pool is not involved; status_of is still needed
  // for a failed allocation.
  return status_of([&] { update_koraprops_real_n_scalar({0, stack.n_wavelengths()}, update); });
}

int update_koraprops_real_n_simd(int n_wavelengths, int n_layers, const double* wavelengths,
                                 const double* thicknesses, const Value* const* ri,
                                 const Value* const* eff_n, const Value* eff_na,
                                 const Value* eff_ns, double alpha, Planes props,
                                 bool calc_derivatives) {
  const auto stack = stack_of(n_wavelengths, n_layers, wavelengths, thicknesses, ri, eff_n, alpha);
  const RealIndexUpdate update{stack, {eff_na, eff_ns}, props, calc_derivatives};
  const std::size_t n = stack.n_wavelengths();
  return status_of([&] {
    // Short calls go to the dispatcher as a single share and bypass run_shares, so they neither
    // pay for a split nor wait for the pool's threads.
    if (n <= vector_grain) return update_koraprops_real_n_simd_({0, n}, update);
    run_shares(vector_split, n, [&](Share share) {
      if (share.size() <= vector_block) return update_koraprops_real_n_scalar(share, update);
      update_koraprops_real_n_simd_(share, update);
    });
  });
}

int matmul_22X(int n_mats, int n_wavelengths, const Value* const* mats, Value* out) {
  // This test must come before mats[0] is read, since without factors `mats` may hold no element.
  if (n_mats < 1 || n_wavelengths < 1) return 0;
  // Seeds the product with the lowest factor, four matrix entries per wavelength: 28 values for 7
  // wavelengths. If `out` already is that factor, there is nothing to copy.
  if (out != mats[0]) std::copy_n(mats[0], 4 * count(n_wavelengths), out);
  // Each round replaces `out` by mats[i] times `out`, so three factors end as mats[2] mats[1]
  // mats[0]. `out` is overwritten before the later factors are read, which is why it must not
  // overlap them.
  for (int i = 1; i < n_mats; ++i) {
    multiply_from_left(matrix_block(n_wavelengths, mats[i]), matrix_block(n_wavelengths, out));
  }
  return 0;
}

int calc_v_t_tau(int n_wavelengths, int n_z, const Value* m_left, const Value* m_right,
                 const Value* layer_ri, const Value* layer_eff_n, const Value* material_ri,
                 const double* z, const Value* material_eff_n, double alpha,
                 const double* wavelengths, const Value* eff_na, const Value* eff_ns,
                 const Value* t, const Value* bt, const Value* tau, const Value* btau, Value* v_t,
                 Value* v_tau, Value* v_btau) {
  // A negative `n_z` becomes 0, on which the kernel returns before it reads the first and last
  // depth.
  const std::int64_t n_w = count(n_wavelengths), n_depths = count(n_z);
  // Null pointers travel inside the views: a null `m_left` or `m_right` stands for the identity,
  // and a null result array makes the kernel skip that result and the amplitudes only it needs.
  calc_v_t_tau_({.wavelengths = {n_w, wavelengths},
                 .z = {n_depths, z},
                 .alpha = alpha,
                 .m_left = matrix_block(n_wavelengths, m_left),
                 .m_right = matrix_block(n_wavelengths, m_right),
                 .layer = {layer_ri, layer_eff_n},
                 .material = {material_ri, material_eff_n},
                 .media = {eff_na, eff_ns},
                 .t = t,
                 .bt = bt,
                 .tau = tau,
                 .btau = btau,
                 .v_t = {n_depths, n_w, v_t},
                 .v_tau = {n_depths, n_w, v_tau},
                 .v_btau = {n_depths, n_w, v_btau}});
  return 0;
}

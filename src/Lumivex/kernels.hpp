// The kernels behind the exports, and their arguments. Lumivex.h says what each computes.
//
// A kernel touches only the wavelengths of its share, so the shares of a call need no lock. It may
// throw `std::bad_alloc`, and nothing else.
#pragma once

#include "Lumivex/Lumivex.h"
#include "Lumivex/split.hpp"
#include "Lumivex/views.hpp"

namespace lumivex {

using Value = LumivexComplex;

/// The layers, and the light that meets them. A `Table` gives a row of wavelengths per layer.
template <class Table>
struct Stack {
  OneDArray<const double> wavelengths, thicknesses;
  Table ri, eff_n;
  double alpha;

  std::size_t n_wavelengths() const { return wavelengths.size; }
  std::size_t n_layers() const { return thicknesses.size; }
};

using PointerStack = Stack<const Value* const*>;
using FlatStack = Stack<TwoDArray<const Value>>;

struct OuterMedia {
  const Value* eff_na;  ///< One value for all wavelengths.
  const Value* eff_ns;
};

/// Output planes in the order of `LumivexPlane`.
using Planes = Value* const*;

void calc_M_(Share share, const PointerStack& stack, const ThreeDArray<Value>& m);

void forward_(Share share, const FlatStack& stack, const ThreeDArray<Value>& m,
              const ThreeDArray<Value>& m_below_top);

void forward_backward_(Share share, const FlatStack& stack, const ThreeDArray<Value>& m,
                       const FourDArray<Value>& mj, const FourDArray<Value>& dm);

/// `out` = `factor` `out` at every wavelength, in plain arithmetic with the same bits everywhere.
void multiply_from_left(const ThreeDArray<const Value>& factor, const ThreeDArray<Value>& out);

struct TopUpdate {
  PointerStack stack;
  OuterMedia media;
  ThreeDArray<const Value> m;
  std::size_t first_top_layer;
  const Planes* top_props;
  bool calc_derivatives;
};

void update_top_props_(Share share, const TopUpdate& update);

struct RealIndexUpdate {
  PointerStack stack;
  OuterMedia media;
  Planes props;
  bool calc_derivatives;
};

void update_koraprops_real_n_scalar(Share share, const RealIndexUpdate& update);

/// The scalar kernel for less than a `vector_block`, else this processor's vector kernel.
void update_koraprops_real_n_simd_(Share share, const RealIndexUpdate& update);

struct Material {
  const Value *ri, *eff_n;
};

struct NeedleScan {
  OneDArray<const double> wavelengths, z;
  double alpha;
  ThreeDArray<const Value> m_left, m_right;  ///< Without data for the identity.
  Material layer, material;
  OuterMedia media;
  const Value *t, *bt, *tau, *btau;
  TwoDArray<Value> v_t, v_tau, v_btau;  ///< Without data if not wanted.
};

/// Runs this processor's build of the needle kernel.
void calc_v_t_tau_(const NeedleScan& scan);

// The two vector kernels are compiled once for every processor of the target (SSE4.1 or NEON), and
// on x86-64 a second time for AVX2 with FMA.

namespace baseline {
void update_koraprops_real_n_avx(Share share, const RealIndexUpdate& update);
void calc_v_t_tau_sse(const NeedleScan& scan);
}  // namespace baseline

namespace avx2 {
void update_koraprops_real_n_avx(Share share, const RealIndexUpdate& update);
void calc_v_t_tau_sse(const NeedleScan& scan);
}  // namespace avx2

}  // namespace lumivex

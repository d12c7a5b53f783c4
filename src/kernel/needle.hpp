// The needle variation (Tikhonravov, Trubetskov and DeBell, Applied Optics 35, 5493, 1996): what
// happens to a layer's matrix when an infinitely thin slab of it turns into another material.
#pragma once

#include "kernel/film.hpp"

namespace kernel::inline KERNEL_ISA {

/// All that a needle's effect depends on, apart from its depth.
template <Real T>
struct Needle {
  Medium<Complex<T>> host;
  T k0;
  /// The candidate's matrix less the host's, per unit thickness, is [[0, upper], [lower, 0]].
  Complex<T> upper, lower;

  /// The change of the host layer's matrix per unit needle thickness, given the sine and cosine
  /// of the host's phase thickness on the ambient and on the substrate side of the needle.
  Mat2<Complex<T>> matrix_change(const SinCos<Complex<T>>& above,
                                 const SinCos<Complex<T>>& below) const {
    const Mat2<Complex<T>> m = layer_matrix(below, host);
    return layer_matrix(above, host) *
           Mat2<Complex<T>>{upper * m.m10, upper * m.m11, lower * m.m00, lower * m.m01};
  }
};

template <Real T>
Needle<T> needle(const Medium<Complex<T>>& host, const Medium<Complex<T>>& candidate, T k0) {
  return {host, k0, times_i(candidate.q * candidate.inv_eta - host.q * host.inv_eta) * k0,
          times_i(candidate.q * candidate.eta - host.q * host.eta) * k0};
}

inline Needle<Lanes<float>> narrow(const Needle<Lanes<double>>& low,
                                   const Needle<Lanes<double>>& high) {
  return {{narrow(low.host.q, high.host.q), narrow(low.host.eta, high.host.eta),
           narrow(low.host.inv_eta, high.host.inv_eta)},
          narrow(low.k0, high.k0),
          narrow(low.upper, high.upper),
          narrow(low.lower, high.lower)};
}

}  // namespace kernel::inline KERNEL_ISA

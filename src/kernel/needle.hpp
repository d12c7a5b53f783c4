// The needle variation (Tikhonravov, Trubetskov and DeBell, Applied Optics 35, 5493, 1996): what
// happens to a layer's matrix when an infinitely thin slab of it turns into another material.
#pragma once

#include "kernel/film.hpp"

namespace kernel::inline KERNEL_ISA {

/// The sine and cosine of a phase in the host. Most hosts are lossless, and are spared the
/// hyperbolic functions.
template <Vector T>
SinCos<Complex<T>> host_sin_cos(Complex<T> phase) {
  if (any(phase.im != T(0))) return sin_cos(phase);
  const auto [sin, cos] = sin_cos(phase.re);
  return {to_complex(sin), to_complex(cos)};
}

/// All that a needle's effect depends on, apart from its depth.
template <Real T>
struct Needle {
  Medium<Complex<T>> host;
  T k0;
  /// The candidate's matrix less the host's, per unit thickness, is [[0, upper], [lower, 0]].
  Complex<T> upper, lower;

  /// The phase thickness of `distance` of the host.
  Complex<T> phase_over(double distance) const { return host.q * k0 * constant<T>(distance); }

  /// The change of the host layer's matrix per unit needle thickness, given the sine and cosine
  /// of the host's phase thickness on the ambient and on the substrate side of the needle.
  Mat2<Complex<T>> matrix_change(const SinCos<Complex<T>>& above,
                                 const SinCos<Complex<T>>& below) const {
    return layer_matrix(above, host) * antidiagonal_times(upper, lower, layer_matrix(below, host));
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

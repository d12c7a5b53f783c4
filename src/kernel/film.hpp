// One homogeneous film: its characteristic matrix and the derivatives of that matrix.
//
// `Number` is complex, or real for a lossless film in which the wave propagates. The notation is
// that of Macleod, Thin-Film Optical Filters, ch. 2: N = n - ik, α = N sin θ, q = N cos θ.
#pragma once

#include "kernel/matrix.hpp"
#include "kernel/trigonometry.hpp"

namespace kernel::inline KERNEL_ISA {

/// The free-space wave number k0, in radians per unit of `wavelength`.
template <Real T>
T wave_number(T wavelength) {
  return constant<T>(6.283185307179586) / wavelength;
}

/// q = √(N² - α²) on the principal branch; NaN if `Number` is real and the wave evanescent.
template <class Number>
Number normal_index(Number index, RealOf<Number> alpha) {
  return sqrt(square(index) - square(alpha));
}

/// q in a half-space that the light enters: the branch that never grows with depth.
template <Real T>
Complex<T> decaying_normal_index(Complex<T> index, T alpha) {
  const Complex<T> q = normal_index(index, alpha);
  return {q.re, -abs(q.im)};
}

/// The effective index η (the tilted admittance): q for S, N²/q for P.
template <class Number>
Number effective_index(Number index, Number q, bool p_polarised) {
  return p_polarised ? square(index) / q : q;
}

/// η of a half-space that the light enters.
template <Real T>
Complex<T> half_space_effective_index(Complex<T> index, T alpha, bool p_polarised) {
  return effective_index(index, decaying_normal_index(index, alpha), p_polarised);
}

/// ∂η/∂N at fixed α.
template <class Number>
Number effective_index_derivative(Number index, Number q, bool p_polarised) {
  const Number dq = index / q;
  return p_polarised ? dq * (RealOf<Number>(2) - square(dq)) : dq;
}

/// A material as one wave meets it. q and η travel together because they must share a branch.
template <class Number>
struct Medium {
  Number q, eta, inv_eta;
};

template <class Number>
Medium<Number> medium(Number q, Number eta) {
  return {q, eta, inverse(eta)};
}

/// The characteristic matrix, from the sine and cosine of the phase thickness δ = k0 q d.
template <class Number>
Mat2<Number> layer_matrix(const SinCos<Number>& phase, const Medium<Number>& film) {
  return {phase.cos, times_i(phase.sin) * film.inv_eta, times_i(phase.sin) * film.eta, phase.cos};
}

/// The sine and cosine of the phase thickness of a film of thickness `d`.
template <class Number>
SinCos<Number> phase_thickness(Number q, RealOf<Number> k0, RealOf<Number> d) {
  return sin_cos(q * k0 * d);
}

/// The derivative of `m` by a parameter that changes δ at `rate` and leaves η alone; for the
/// thickness, the rate is k0 q. `m` is the film's matrix, or any product that has it on top.
template <class Number>
Mat2<Number> phase_derivative(const Mat2<Number>& m, const Medium<Number>& film, Number rate) {
  return antidiagonal_times(times_i(rate) * film.inv_eta, times_i(rate) * film.eta, m);
}

/// The derivative of the characteristic matrix `m` by the film's index N; zero where q vanishes.
template <class Number>
Mat2<Number> index_derivative(const Mat2<Number>& m, const Medium<Number>& film, Number index,
                              RealOf<Number> k0_d, bool p_polarised) {
  const Number d_log_eta = effective_index_derivative(index, film.q, p_polarised) * film.inv_eta;
  const Mat2<Number> through_eta{{}, -(m.m01 * d_log_eta), m.m10 * d_log_eta, {}};
  const Mat2<Number> dm = phase_derivative(m, film, index / film.q * k0_d) + through_eta;

  const auto grazing = abs2(film.q) < constant<RealOf<Number>>(1e-60);
  const auto guard = [&](auto element) { return select(grazing, decltype(element){}, element); };
  return {guard(dm.m00), guard(dm.m01), guard(dm.m10), guard(dm.m11)};
}

}  // namespace kernel::inline KERNEL_ISA

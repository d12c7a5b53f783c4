// From the total matrix of a stack to its Fresnel amplitudes, and from a change of that matrix to
// theirs (Macleod, Thin-Film Optical Filters, ch. 2).
#pragma once

#include "kernel/matrix.hpp"

namespace kernel::inline KERNEL_ISA {

/// The effective indices of the half-spaces on either side of the stack.
template <Real T>
struct Surroundings {
  Complex<T> ambient, substrate;
};

template <Real T>
struct Amplitudes {
  Complex<T> t;     ///< Transmission from the ambient side.
  Complex<T> bt;    ///< Transmission from the substrate side.
  Complex<T> tau;   ///< Reflection on the ambient side.
  Complex<T> btau;  ///< Reflection on the substrate side.
};

/// The amplitudes' common denominator and the two reflection numerators, as linear forms of M.
template <Real T>
struct FresnelForms {
  Mat2<Complex<T>> denominator, reflected, back_reflected;
};

template <Real T>
FresnelForms<T> fresnel_forms(const Surroundings<T>& media) {
  const Complex<T> a = media.ambient, s = media.substrate, one = to_complex(T(1));
  return {{a, a * s, one, s}, {a, a * s, -one, -s}, {-a, a * s, -one, s}};
}

/// Right wherever `total` is finite, however large; non-finite where the denominator vanishes.
template <Real T, class Number>
Amplitudes<T> amplitudes(const Mat2<Number>& total, const Surroundings<T>& media) {
  // Thick metals and long mirrors have matrices whose squares overflow.
  const T scale = unit_scale(magnitude(total));
  const Mat2<Number> m = scaled(total, scale);
  const FresnelForms<T> forms = fresnel_forms(media);
  const Complex<T> inv_den = inverse(weighted_sum(forms.denominator, m));
  return {media.ambient * inv_den * (scale + scale), media.substrate * inv_den * (scale + scale),
          weighted_sum(forms.reflected, m) * inv_den,
          weighted_sum(forms.back_reflected, m) * inv_den};
}

/// The share of the incident power that enters the substrate.
template <Real T>
T transmittance(Complex<T> t, const Surroundings<T>& media) {
  return abs2(t) * media.substrate.re / media.ambient.re;
}

/// How the amplitudes answer a change dM of the total matrix. Worth keeping for a point, since it
/// is the same for every layer and every kind of parameter.
template <Real T>
struct AmplitudeGradient {
  Complex<T> t;
  /// Linear forms of dM. That of t is taken relative to t, whose square may underflow.
  Mat2<Complex<T>> of_log_t, of_tau, of_btau;

  // clang-format off
  template <class Number> Complex<T> dt(const Mat2<Number>& dm) const { return t * weighted_sum(of_log_t, dm); }
  template <class Number> Complex<T> dtau(const Mat2<Number>& dm) const { return weighted_sum(of_tau, dm); }
  template <class Number> Complex<T> dbtau(const Mat2<Number>& dm) const { return weighted_sum(of_btau, dm); }
  // clang-format on

  /// The gradient by the middle factor X of a total matrix `left` X `right`.
  AmplitudeGradient between(const Mat2<Complex<T>>& left, const Mat2<Complex<T>>& right) const {
    return {t, weights_between(left, of_log_t, right), weights_between(left, of_tau, right),
            weights_between(left, of_btau, right)};
  }
};

/// The quotient rule, with the inverse denominator recovered from the transmission amplitudes.
template <Real T>
AmplitudeGradient<T> amplitude_gradient(const Amplitudes<T>& at, const Surroundings<T>& media) {
  const FresnelForms<T> forms = fresnel_forms(media);
  const Complex<T> inv_den = at.t / media.ambient * T(0.5);
  const Complex<T> back_inv_den = at.bt / media.substrate * T(0.5);
  return {at.t, scaled(forms.denominator, -inv_den),
          scaled(forms.reflected + scaled(forms.denominator, -at.tau), inv_den),
          scaled(forms.back_reflected + scaled(forms.denominator, -at.btau), back_inv_den)};
}

}  // namespace kernel::inline KERNEL_ISA

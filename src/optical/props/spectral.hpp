// Reading the spectral characteristics out of the stored results.
#pragma once

#include "optical/props/koraprops.hpp"
#include "optical/props/spectral_char.hpp"

namespace quarzen::optical {

template <kernel::Real T>
const kernel::Complex<T>& amplitude_of(Beam beam, const kernel::Amplitudes<T>& amplitudes) {
  return choose(beam, amplitudes.t, amplitudes.tau, amplitudes.btau);
}

/// The share of the incident power in `beam`; for `Beam::none` the share that is absorbed.
template <kernel::Real T>
T power(Beam beam, const kernel::Amplitudes<T>& amplitudes, const kernel::Surroundings<T>& media) {
  if (beam == Beam::none) return T(1) - transmittance(amplitudes.t, media) - abs2(amplitudes.tau);
  if (beam == Beam::transmitted) return transmittance(amplitudes.t, media);
  return abs2(amplitude_of(beam, amplitudes));
}

/// The group delay or its dispersion, whichever `quantity` names.
inline const std::vector<double>& delay_of(Quantity quantity, const GroupDelay& delay) {
  return quantity == Quantity::group_delay ? delay.gd : delay.gdd;
}

/// In a row of S points and then P points, sets both of each pair to `combine(S value, P value)`.
void merge_polarisations(std::span<double> row, auto combine) {
  for (std::size_t s = 0, p = row.size() / 2; p < row.size(); ++s, ++p) {
    row[s] = row[p] = combine(row[s], row[p]);
  }
}

/// Writes one value per point. Phases are in radians and unwrapped along the wavelengths.
///
/// Faults for `Merit`, `EField` and `UDT`, and for group delays before `compute_gd_gdd`. Nothing
/// is clamped: zeros and the like give infinities or NaN.
void get_spectral(const KoraProps& props, SpectralChar code, std::span<double> out);

/// T, R, BR or A from amplitudes and effective indices that the caller holds, all of one length.
std::vector<double> spectral_from_amplitudes(std::span<const c64> t, std::span<const c64> tau,
                                             std::span<const c64> btau, std::span<const c64> eff_na,
                                             std::span<const c64> eff_ns, SpectralChar code);

/// The phase, in rad/nm, that the light gathers across the ambient medium at block `b`.
inline SimdReal4 ambient_phase_rate(const Spec& spec, std::size_t b) {
  return spec.waves[b].k0 * spec.ambient_normal_re[b];
}

/// Per point, the phase thickness of as much ambient medium as the stack is thick.
std::vector<double> ambient_path_phase(const KoraProps& props);

/// Its derivative by each thickness: the same row for every layer.
std::vector<double> d_ambient_path_phase(const Spec& spec);

}  // namespace quarzen::optical

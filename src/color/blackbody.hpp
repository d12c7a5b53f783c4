// Planck's law. Temperatures are in kelvin and, except where stated, not checked.
#pragma once

#include <span>
#include <vector>

#include "color/coordinates.hpp"
#include "color/observer.hpp"
#include "color/spectrum.hpp"

namespace quarzen::color {

/// The fraction of the total exitance σT⁴ that falls in each nanometre.
Spectrum blackbody_spectrum(double temperature);

/// The spectral exitance in W/m³ at `wavelengths` (nm); empty for a temperature of zero or less.
std::vector<double> blackbody_spectrum_at(double temperature, std::span<const double> wavelengths);

/// The spectral exitance in W/m³, from which the Planckian locus is computed.
Spectrum planck_locus_spectrum(double temperature);

/// The derivative of `planck_locus_spectrum` with respect to the temperature.
Spectrum planck_locus_derivative(double temperature);

/// The point of the Planckian locus.
XyPair blackbody_xy(double temperature, Observer observer);

}  // namespace quarzen::color

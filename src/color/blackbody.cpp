// Planck's law, sampled.
#include "color/blackbody.hpp"

#include <algorithm>
#include <cmath>

#include "color/conversions.hpp"

namespace quarzen::color {
namespace {

constexpr double c1 = 3.7417717905372443e-16;           // First radiation constant, W m².
constexpr double c2 = 0.014387773457727517;             // Second radiation constant, m K.
constexpr double stefan_boltzmann = 5.670374419184e-8;  // W m⁻² K⁻⁴.

/// M(λ, T), with λ in metres.
double exitance(double lambda, double T) {
  return c1 / (lambda * square(square(lambda))) / (std::exp(c2 / (lambda * T)) - 1);
}

/// ∂M/∂T.
double exitance_derivative(double lambda, double T) {
  const double e = std::exp(c2 / (lambda * T));
  return c1 * c2 / square(T) / cube(square(lambda)) * e / square(e - 1);
}

/// A grid wavelength in metres, reckoned from the two ends of the grid.
double locus_wavelength(std::size_t i) {
  const double along = static_cast<double>(i) / (grid_size - 1);
  return 7.8e-7 * along + 3.8e-7 * (1 - along);
}

}  // namespace

Spectrum blackbody_spectrum(double temperature) {
  const double total = stefan_boltzmann * square(square(temperature));
  return make_spectrum([&](std::size_t i) {
    const double lambda = grid_wavelength(i) * metres_per_nanometre;
    return exitance(lambda, temperature) * metres_per_nanometre / total;
  });
}

std::vector<double> blackbody_spectrum_at(double temperature, std::span<const double> wavelengths) {
  if (temperature <= 0) return {};
  std::vector<double> values(wavelengths.size());
  std::ranges::transform(wavelengths, values.begin(), [&](double wavelength) {
    return exitance(wavelength * metres_per_nanometre, temperature);
  });
  return values;
}

Spectrum planck_locus_spectrum(double temperature) {
  return make_spectrum([&](std::size_t i) { return exitance(locus_wavelength(i), temperature); });
}

Spectrum planck_locus_derivative(double temperature) {
  return make_spectrum(
      [&](std::size_t i) { return exitance_derivative(locus_wavelength(i), temperature); });
}

XyPair blackbody_xy(double temperature, Observer observer) {
  return xyz_to_xy(tristimulus_sums(planck_locus_spectrum(temperature), observer));
}

}  // namespace quarzen::color

/*
 * Checks the polarisation code and lays the points out in blocks of one register width.
 */
#include "optical/props/grid.hpp"

namespace quarzen::optical {

Polarization polarization_from_u8(std::uint8_t code) {
  if (code > 2) throw InvalidValue("pol must be 0 (S), 1 (P), or 2 (A)");
  return static_cast<Polarization>(code);
}

Grid::Grid(std::size_t wavelength_count, std::size_t angle_count, Polarization polarization)
    : n_wavelengths(wavelength_count), n_angles(angle_count), pol(polarization) {
  constexpr std::size_t width = kernel::width<SimdReal4>;
  const std::size_t n_pols = pol == Polarization::A ? 2 : 1;
  n_points = checked_product(n_wavelengths, n_angles, n_pols);
  const std::size_t per_pol = n_points / n_pols;
  s_count = pol == Polarization::P ? 0 : per_pol;

  blocks.reserve((per_pol / width + 1) * n_pols);
  kernel::for_each_run(0, per_pol, width, [&](std::size_t first, std::size_t count) {
    Block block{first, count, {}};
    for (std::size_t lane = 0; lane < width; ++lane) {
      // With 5 wavelengths, 2 angles and four lanes, the last block of a polarisation holds points
      // 8 and 9, and its lanes read wavelengths 3, 4, 4, 4.
      block.wavelength[lane] = (first + std::min(lane, count - 1)) % n_wavelengths;
    }
    // The P twin lies `per_pol` points further on and shares the wavelength table, as both
    // polarisations have the same order.
    for (; block.first < n_points; block.first += per_pol) blocks.push_back(block);
  });
}

}  // namespace quarzen::optical

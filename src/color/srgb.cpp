// The sRGB matrices and transfer function.
#include "color/srgb.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace quarzen::color {
namespace {

using Matrix = std::array<Triple, 3>;

// The two differ in the fourth digit, and values and images made with each must stay reproducible.
constexpr Matrix value_matrix{{{3.2406242323497025, -1.537196894538141, -0.498585967486116},
                               {-0.9691831623340709, 1.8759051204307895, 0.041547034330732424},
                               {0.05564472339372577, -0.2040730353880158, 1.0574830641496284}}};
constexpr Matrix tint_matrix{{{3.2404542, -1.5371385, -0.4985314},
                              {-0.969266, 1.8760108, 0.041556},
                              {0.0556434, -0.2040259, 1.0572252}}};

double dot(const Triple& a, const Triple& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double clamp_to_gamut(double channel) { return std::clamp(channel, 0.0, 1.0); }

// Negative input takes the linear branch, so std::pow never gets a negative base.
double encode(double linear) {
  return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

}  // namespace

Triple xyz_to_srgb(const XyzTriple& xyz) {
  const XyzTriple unit{xyz[0] / 100, xyz[1] / 100, xyz[2] / 100};
  Triple rgb;
  // Channels are clamped while still linear, the reverse of the order in full_brightness_tint.
  std::ranges::transform(value_matrix, rgb.begin(),
                         [&](const Triple& row) { return encode(clamp_to_gamut(dot(row, unit))); });
  return rgb;
}

Rgb8 full_brightness_tint(const XyzTriple& xyz) {
  Triple rgb;
  std::ranges::transform(tint_matrix, rgb.begin(), [&](const Triple& row) {
    const double channel = clamp_to_gamut(encode(dot(row, xyz)));
    // std::clamp lets NaN through, so it is replaced here, before it can reach the maximum or the
    // rounding.
    return std::isnan(channel) ? 0 : channel;
  });
  const double largest = std::ranges::max(rgb);
  // Without this exit, black would divide zero by zero below.
  if (largest <= negligible) return {};
  Rgb8 bytes;
  std::ranges::transform(rgb, bytes.begin(), [&](double channel) {
    // No quotient exceeds 1, so the result fits a byte. The channels keep their ratios: 0.5, 0.25
    // and 0.1 give 255, 128 and 51.
    return static_cast<std::uint8_t>(std::lround(channel / largest * 255));
  });
  return bytes;
}

}  // namespace quarzen::color

// White points and spectra of the reference whites.
#include "color/illuminants.hpp"

#include <algorithm>
#include <array>

#include "color/blackbody.hpp"
#include "color/conversions.hpp"
#include "color/data/cie.hpp"

namespace quarzen::color {
namespace {

using enum ReferenceWhite;

struct WhitePoint {
  ReferenceWhite kind;
  XyPair cie1931, cie1964;
};

// Rows are looked up by `kind`, not by position, so their order carries no meaning.
constexpr std::array<WhitePoint, 7> white_points{{
    {A, {0.44757, 0.40745}, {0.45117, 0.40594}},
    {B, {0.34842, 0.35161}, {0.3498, 0.3527}},
    {C, {0.31006, 0.31616}, {0.31039, 0.31905}},
    {D55, {0.33242, 0.34743}, {0.33411, 0.34877}},
    {D65, {0.31271, 0.32902}, {0.31382, 0.331}},
    {D75, {0.29902, 0.31485}, {0.29968, 0.3174}},
    {E, {1.0 / 3, 1.0 / 3}, {1.0 / 3, 1.0 / 3}},
}};

std::optional<Spectrum> spectrum_of(const LightSource& source) {
  switch (source.kind) {
    case A: return cie::illuminant_a;
    case B: return embedded_spd_401(cie::illuminant_b);
    case C: return embedded_spd_401(cie::illuminant_c);
    case D55: return embedded_spd_401(cie::illuminant_d55);
    case D65: return cie::illuminant_d65;
    case D75: return embedded_spd_401(cie::illuminant_d75);
    case BlackBody: return blackbody_spectrum(source.temperature);
    // Equal energy at each grid point. The level 1 is arbitrary, since scaling to Y = 100 cancels
    // it.
    case E: return make_spectrum([](std::size_t) { return 1.0; });
    // An absent custom spectrum and one that cannot be resampled both end as nothing.
    case Custom: return source.custom ? resample_to_standard_grid(*source.custom) : std::nullopt;
  }
  // Reached by a code that matches no enumerator, such as 7, which the enum's fixed underlying
  // type can still hold.
  return std::nullopt;
}

}  // namespace

std::optional<XyPair> tabulated_white_point(ReferenceWhite kind, Observer observer) {
  const auto row = std::ranges::find(white_points, kind, &WhitePoint::kind);
  if (row == white_points.end()) return std::nullopt;
  return observer == Observer::cie1931 ? row->cie1931 : row->cie1964;
}

std::optional<XyPair> illuminant_chromaticity(const LightSource& source, Observer observer) {
  // Black bodies must branch off first: they have no row in the table, so the next line would give
  // nothing for them.
  if (source.kind == BlackBody) return blackbody_xy(source.temperature, observer);
  if (source.kind != Custom) return tabulated_white_point(source.kind, observer);
  const auto spectrum = spectrum_of(source);
  if (!spectrum) return std::nullopt;
  // The factor of 683 in `source_xyz` cancels here, as x and y are ratios.
  return xyz_to_xy(source_xyz(*spectrum, observer));
}

std::optional<XyzTriple> reference_white_xyz(const LightSource& source, Observer observer) {
  const auto spectrum = spectrum_of(source);
  if (!spectrum) return std::nullopt;
  const auto [X, Y, Z] = source_xyz(*spectrum, observer);
  // Avoids dividing by zero. The caller gets a present value of zeros, distinct from the nothing
  // of a missing spectrum.
  if (Y == 0) return XyzTriple{};
  // Sums of (190, 200, 218) have the factor 0.5 and give (95, 100, 109). Y is written as 100
  // outright, so no rounding touches it.
  return XyzTriple{100 / Y * X, 100, 100 / Y * Z};
}

}  // namespace quarzen::color

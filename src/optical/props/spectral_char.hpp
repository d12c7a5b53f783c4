// The integer codes of the spectral characteristics.
#pragma once

#include <cstdint>

namespace quarzen::optical {

/// Most codes are a `Quantity` combined with a `Beam`.
enum class SpectralChar : std::uint32_t {
  // clang-format off
  Psi = 1, Delta = 2, DeltaF = 3, TanPsi = 4, CosDelta = 5,
  Merit = 8, EField = 9, AdRe = 10, AdIm = 11,
  Trans = 0x10,   Refl = 0x20,    BRefl = 0x40,    Absorp = 0x80,
  PT = 0x110,     PR = 0x120,     PBR = 0x140,
  DPT = 0x210,    DPR = 0x220,    DPBR = 0x240,
  GDT = 0x410,    GDR = 0x420,    GDBR = 0x440,
  GDDT = 0x810,   GDDR = 0x820,   GDDBR = 0x840,
  ODT = 0x1010,   ODR = 0x1020,   ODBR = 0x1040,
  DBT = 0x2010,   DBR = 0x2020,   DBBR = 0x2040,
  DiabT = 0x4010, DiabR = 0x4020, DiabBR = 0x4040,
  UDT = 0x8000,
  PDT = 0x10010,
  // clang-format on
};

enum class Beam : std::uint32_t {
  none = 0,
  transmitted = 0x10,
  reflected = 0x20,
  back_reflected = 0x40,
};

enum class Quantity : std::uint32_t {
  power = 0,
  phase = 0x100,
  phase_difference = 0x200,  ///< S minus P.
  group_delay = 0x400,
  group_delay_dispersion = 0x800,
  optical_density = 0x1000,
  decibels = 0x2000,
  diabatie = 0x4000,             ///< The double-logarithmic scale.
  phase_over_ambient = 0x10000,  ///< Against the same path through the ambient medium.
};

inline constexpr std::uint32_t beam_bits = 0x70;

constexpr Beam beam_of(SpectralChar code) {
  return static_cast<Beam>(static_cast<std::uint32_t>(code) & beam_bits);
}

/// For a code without a beam, none of the enumerators.
constexpr Quantity quantity_of(SpectralChar code) {
  return static_cast<Quantity>(static_cast<std::uint32_t>(code) & ~beam_bits);
}

/// `Trans`, `Refl`, `BRefl` or `Absorp`.
constexpr bool is_power(SpectralChar code) {
  return quantity_of(code) == Quantity::power || code == SpectralChar::Absorp;
}

/// Of three things, the one that belongs to `beam`.
template <class T>
constexpr T& choose(Beam beam, T& transmitted, T& reflected, T& back_reflected) {
  if (beam == Beam::transmitted) return transmitted;
  return beam == Beam::reflected ? reflected : back_reflected;
}

/// `InvalidValue` for a number that is no code.
SpectralChar spectral_char_from_int(std::uint32_t number);

const char* spectral_char_name(SpectralChar code);

/// The fault of an `operation` that has no answer for `code`.
[[noreturn]] void fail_unsupported(const char* operation, SpectralChar code);

}  // namespace quarzen::optical

/*
 * Translates between integer codes, enumerators and names through a single table. Lookups in both
 * directions use the same linear search, so an enumerator has to be listed in the table to be
 * accepted as a number or to have a name.
 */
#include "optical/props/spectral_char.hpp"

#include <algorithm>
#include <string>

#include "support/fault.hpp"

namespace quarzen::optical {
namespace {

using enum SpectralChar;

struct Entry {
  SpectralChar code;
  const char* name;
};

// clang-format off
constexpr Entry table[] = {
    {Psi, "Psi"}, {Delta, "Delta"}, {DeltaF, "DeltaF"}, {TanPsi, "TanPsi"}, {CosDelta, "CosDelta"},
    {Merit, "Merit"}, {EField, "EField"}, {AdRe, "AdRe"}, {AdIm, "AdIm"},
    {Trans, "Trans"}, {Refl, "Refl"},   {BRefl, "BRefl"},   {Absorp, "Absorp"},
    {PT, "PT"},       {PR, "PR"},       {PBR, "PBR"},
    {DPT, "DPT"},     {DPR, "DPR"},     {DPBR, "DPBR"},
    {GDT, "GDT"},     {GDR, "GDR"},     {GDBR, "GDBR"},
    {GDDT, "GDDT"},   {GDDR, "GDDR"},   {GDDBR, "GDDBR"},
    {ODT, "ODT"},     {ODR, "ODR"},     {ODBR, "ODBR"},
    {DBT, "DBT"},     {DBR, "DBR"},     {DBBR, "DBBR"},
    {DiabT, "DiabT"}, {DiabR, "DiabR"}, {DiabBR, "DiabBR"},
    {UDT, "UDT"},
    {PDT, "PDT"},
};
// clang-format on

const Entry& entry_of(std::uint32_t number) {
  // The cast is well defined even for a number that is no code, because the enum has a fixed
  // underlying type; the search then decides whether it is known.
  const Entry* found = std::ranges::find(table, static_cast<SpectralChar>(number), &Entry::code);
  if (found == std::end(table)) {
    throw InvalidValue("Unknown SpectralChar value: " + std::to_string(number));
  }
  return *found;
}

}  // namespace

SpectralChar spectral_char_from_int(std::uint32_t number) { return entry_of(number).code; }

const char* spectral_char_name(SpectralChar code) {
  return entry_of(static_cast<std::uint32_t>(code)).name;
}

void fail_unsupported(const char* operation, SpectralChar code) {
  // A code missing from the table would raise `InvalidValue` from the name lookup instead of this
  // fault.
  throw Fault(std::string(operation) + ": unsupported SpectralChar " + spectral_char_name(code));
}

}  // namespace quarzen::optical

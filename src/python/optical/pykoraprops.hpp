// What a Python `PyKoraProps` object holds.
#pragma once

#include "python/bind/declare.hpp"

#include "optical/props/koraprops.hpp"
#include "optical/props/spectral_char.hpp"
#include "python/bind/dict.hpp"

namespace quarzen::python {

struct PyKoraProps {
  static constexpr const char* python_name = "PyKoraProps";

  optical::KoraProps op;

  // For pickling: the `Spec` keeps only what follows from these.
  std::vector<double> wavelengths, angles_deg;
  bool custom_alpha = false;  ///< `alpha` does not follow from `angles_deg`.

  /// The arrays that `get_spectral` and `get_spectral_deriv` hand out, one for each code.
  std::map<optical::SpectralChar, numpy::ReusedArray> spectral_cache{}, deriv_cache{};
};

/// The design as a dictionary of plain values and arrays. Results are no part of it.
Dict build_pickle_state(const PyKoraProps& self);

PyKoraProps restore_from_state(const Dict& state);

/// A code of the table; `ValueError` for any other number.
template <>
class Argument<optical::SpectralChar> : public Argument<std::uint32_t> {
 public:
  using Argument<std::uint32_t>::Argument;
  optical::SpectralChar get() {
    return optical::spectral_char_from_int(Argument<std::uint32_t>::get());
  }
};

}  // namespace quarzen::python

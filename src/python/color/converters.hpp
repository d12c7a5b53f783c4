// How the colour library's arguments and results cross to and from Python.
//
// A vector that is not contiguous is a fault as a `Block` or `Leading`. The functions that answer
// it with `None` take an `Array` and pass it through `if_contiguous`.
#pragma once

#include "python/bind/declare.hpp"

#include "color/cct.hpp"
#include "color/contours.hpp"
#include "color/coordinates.hpp"
#include "color/cri.hpp"
#include "color/dominant.hpp"
#include "color/illuminants.hpp"

namespace quarzen::python {

/// An 8-bit code, known or not: the operation says what becomes of one that it does not know.
template <class Enum>
requires std::same_as<Enum, color::ReferenceWhite> || std::same_as<Enum, color::ContourColorSpace>
class Argument<Enum> : public Argument<std::uint8_t> {
 public:
  using Argument<std::uint8_t>::Argument;
  Enum get() { return Enum{Argument<std::uint8_t>::get()}; }
};

/// All the elements of a vector.
struct Block : Reals {};

template <>
class Argument<Block> : public Argument<Array<double>> {
 public:
  using Argument<Array<double>>::Argument;
  Block get() {
    return {Argument<Array<double>>::get().values_or_fault("The given array is not contiguous")};
  }
};

/// The first `N` elements of a vector; a fault if there are fewer.
template <std::size_t N>
struct Leading : std::array<double, N> {};

template <std::size_t N>
class Argument<Leading<N>> : public Argument<Block> {
 public:
  using Argument<Block>::Argument;
  Leading<N> get() { return {color::leading<N>(Argument<Block>::get())}; }
};

inline std::optional<Reals> if_contiguous(const Array<double>& array) {
  return array.contiguous ? std::optional(array.values()) : std::nullopt;
}

/// `function` of the values if all are there, and else nothing. It may give nothing itself.
template <class Function, class... Values>
auto if_present(const Function& function, const std::optional<Values>&... values) {
  using Answer = decltype(std::optional(function(*values...)));
  return (values && ...) ? Answer(function(*values...)) : std::nullopt;
}

template <std::size_t N>
std::optional<List<double>> list_or_none(const std::optional<std::array<double, N>>& values) {
  return if_present(list_of<std::array<double, N>>, values);
}

template <std::size_t Columns>
Shaped<double, 2> table_of(const std::vector<std::array<double, Columns>>& rows) {
  std::vector<double> values(rows.size() * Columns);
  for (auto next = values.begin(); const auto& row : rows) next = std::ranges::copy(row, next).out;
  return {std::move(values), {rows.size(), Columns}};
}

template <>
struct Result<color::CctDuv> : Result<std::tuple<double, double>> {
  static Object make(const color::CctDuv& found) {
    return to_python(std::tuple{found.cct, found.duv});
  }
};

template <>
struct Result<color::CriResult> : Result<std::tuple<double, List<double>, double, double>> {
  static Object make(const color::CriResult& cri) {
    return to_python(
        std::tuple{cri.general, list_of(cri.special), cri.temperature.cct, cri.temperature.duv});
  }
};

template <>
struct Result<color::DominantWavelengthResult>
    : Result<std::tuple<double, List<double>, List<double>>> {
  static Object make(const color::DominantWavelengthResult& found) {
    return to_python(std::tuple{found.wavelength, list_of(found.xy_wl), list_of(found.xy_cwl)});
  }
};

}  // namespace quarzen::python

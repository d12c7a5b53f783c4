// A design as the evaluator sees it: the caller's arrays, read in place, and sums over them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "support/strided.hpp"

namespace quarzen::optical {

/// Spectra, or their derivatives, by `SpectralChar` code.
using SpectraTable = std::map<std::int32_t, Strided<double>>;

/// The array of a code, or null.
const Strided<double>* find_array(const SpectraTable& table, std::uint32_t spechar_id);

struct DesignData {
  const SpectraTable& spectra;
  std::span<const double> thicknesses;
};

/// The derivatives of some values, read from a flat array with one row for each parameter.
class DerivativeRows {
 public:
  /// No rows: the values depend on no parameter.
  DerivativeRows() = default;

  /// Faults if `n_values` is zero. An incomplete last row is ignored.
  DerivativeRows(const Strided<double>& flat, std::size_t n_values);

  /// The derivatives of a single value.
  explicit DerivativeRows(const std::vector<double>& by_parameter);

  std::size_t n_rows() const { return n_rows_; }

  Strided<double> operator[](std::size_t parameter) const {
    return {&flat_[parameter * n_values_], {n_values_}, flat_.strides};
  }

 private:
  Strided<double> flat_;
  std::size_t n_values_ = 0;
  std::size_t n_rows_ = 0;
};

/// The sum of weights[i] values[i], as far as both reach. The strides do not change its bits.
double weighted_sum(std::span<const double> weights, const Strided<double>& values);
double weighted_sum(std::span<const double> weights, std::span<const double> values);

/// The weighted sum of each of the first `n_rows` rows, which must exist.
std::vector<double> weighted_sums(std::span<const double> weights,
                                  const DerivativeRows& derivatives, std::size_t n_rows);

}  // namespace quarzen::optical

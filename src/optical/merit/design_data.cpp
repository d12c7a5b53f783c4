// Looking up the caller's arrays and summing over them.
#include "optical/merit/design_data.hpp"

#include <algorithm>
#include <array>

#include "support/fault.hpp"

namespace quarzen::optical {
namespace {

// Finds the caller's arrays by code and forms weighted sums over them without copying.
// `DerivativeRows` cuts a flat array into one row per parameter, and `weighted_sums` takes the sum
// of each row. Contiguous and strided values both end in one template that adds in the same order,
// so they agree to the last bit.
template <class Values>
double sum_of_products(std::span<const double> weights, const Values& values) {
  const std::size_t n = std::min(weights.size(), values.size());

  // The compiler may not reorder one long sum, but it keeps these independent ones in vectors.
  std::array<double, 16> partial{};
  std::size_t i = 0;
  // `i` never exceeds `n`, so the subtraction cannot wrap. For n = 35, two blocks cover 32
  // products and the last loop adds 3.
  for (; n - i >= partial.size(); i += partial.size()) {
    for (std::size_t j = 0; j < partial.size(); ++j) partial[j] += weights[i + j] * values[i + j];
  }

  double sum = 0;
  for (const double part : partial) sum += part;
  for (; i < n; ++i) sum += weights[i] * values[i];
  return sum;
}

}  // namespace

// The pointer leads into the table, so it holds only while that entry exists.
const Strided<double>* find_array(const SpectraTable& table, std::uint32_t spechar_id) {
  const auto entry = table.find(static_cast<std::int32_t>(spechar_id));
  return entry == table.end() ? nullptr : &entry->second;
}

DerivativeRows::DerivativeRows(const Strided<double>& flat, std::size_t n_values)
    : flat_(flat), n_values_(n_values) {
  require(n_values > 0, "attempt to divide by zero");
  n_rows_ = flat.size() / n_values;
}

// Each element becomes a row of length 1. The rows refer to the vector's own storage, which must
// outlive them.
DerivativeRows::DerivativeRows(const std::vector<double>& by_parameter)
    : DerivativeRows({by_parameter.data(), {by_parameter.size()}, {1}}, 1) {}

double weighted_sum(std::span<const double> weights, std::span<const double> values) {
  return sum_of_products(weights, values);
}

double weighted_sum(std::span<const double> weights, const Strided<double>& values) {
  // Values that lie side by side go through a span, where the compiler knows the stride and can
  // use vectors.
  if (values.strides[0] != 1) return sum_of_products(weights, values);
  return weighted_sum(weights, std::span(values.data, values.size()));
}

std::vector<double> weighted_sums(std::span<const double> weights,
                                  const DerivativeRows& derivatives, std::size_t n_rows) {
  std::vector<double> sums(n_rows);
  for (std::size_t row = 0; row < n_rows; ++row)
    sums[row] = weighted_sum(weights, derivatives[row]);
  return sums;
}

}  // namespace quarzen::optical

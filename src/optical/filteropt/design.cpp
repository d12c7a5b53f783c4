// From table indices to blocks, and from their transmittance to a merit.
#include "optical/filteropt/design.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "support/fault.hpp"

namespace quarzen::optical {
namespace {

constexpr std::size_t wavelengths_per_check = 32;

/// The distance from the target of one wavelength, in tolerances.
double residual(const FilterTargets& targets, std::size_t i, double transmittance) {
  const FilterQualifier qualifier{targets.target_qualifiers[i]};
  const double excess = transmittance - targets.target_values[i];
  const bool met = (qualifier == FilterQualifier::above && excess > 0.0) ||
                   (qualifier == FilterQualifier::below && excess < 0.0);
  return (met ? 0.0 : excess) / targets.target_tolerances[i];
}

}  // namespace

BlockView BlockTable::operator[](std::size_t index) const {
  const auto plane = [&](std::size_t k) {
    return std::span(data).subspan((4 * index + k) * nw, nw);
  };
  return {plane(0), plane(1), plane(2), plane(3)};
}

BlockTable copy_block_table(Strided<std::complex<double>, 3> array) {
  const auto [n_index, n_planes, nw] = array.shape;
  require(n_planes == 4, "a block table must have the shape [n_index, 4, n_wavelengths]");
  BlockTable table{{}, n_index, nw};
  table.data.reserve(checked_product(n_index, n_planes, nw));
  // Rows without wavelengths take no memory, so there can be too many of them to walk.
  if (nw > 0) array.append_to(table.data);
  return table;
}

double DesignEvaluator::evaluate_design(const FilterDesign& design, double bound) {
  if (!choose_blocks(design)) return invalid_merit;
  const std::size_t nw = transmittance_.size();
  double sum = 0.0;
  const auto merit = [&] { return std::sqrt(sum / static_cast<double>(nw)); };

  // The sum only grows, and most candidates have lost long before the last wavelength.
  for (std::size_t begin = 0; begin < nw && !(merit() > bound); begin += wavelengths_per_check) {
    const std::size_t end = std::min(begin + wavelengths_per_check, nw);
    chain_transmittance(blocks_, problem_.eff_na, problem_.eff_ns, transmittance_, begin, end);
    for (std::size_t i = begin; i < std::min(end, problem_.targets.size()); ++i) {
      const double distance = residual(problem_.targets, i, transmittance_[i]);
      sum += distance * distance;
    }
  }
  return merit();
}

bool DesignEvaluator::choose_blocks(const FilterDesign& design) {
  blocks_.clear();
  const auto append = [&](const BlockTable& table, std::int64_t index, std::int64_t lowest) {
    if (index < lowest || std::cmp_greater_equal(index, table.n_index)) return false;
    blocks_.push_back(table[static_cast<std::size_t>(index)]);
    return true;
  };

  // High and low layers alternate through the whole filter, a spacer being one layer.
  std::int64_t layers = 0;
  for (std::size_t k = 0; k < design.mirrors.size(); ++k) {
    const BlockTable& mirrors = layers % 2 == 0 ? problem_.mirror_h : problem_.mirror_l;
    if (!append(mirrors, design.mirrors[k], 0)) return false;
    layers += design.mirrors[k];
    if (k == design.spacers.size()) break;

    const BlockTable& spacers = layers % 2 == 0 ? problem_.spacer_h : problem_.spacer_l;
    if (!append(spacers, design.spacers[k], 1)) return false;
    layers += 1;
  }
  return true;
}

}  // namespace quarzen::optical

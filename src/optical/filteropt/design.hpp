// A multi-cavity filter as a list of table indices, and its merit.
#pragma once

#include <algorithm>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "optical/filteropt/chain.hpp"
#include "support/strided.hpp"

namespace quarzen::optical {

/// The chain mirror 0, spacer 0, mirror 1, ... from the substrate outwards, as far as both lists
/// reach. Callers give 32-bit indices; they are held wider so that no move can overflow.
struct FilterDesign {
  std::vector<std::int64_t> mirrors;  ///< Layers in each mirror, from 0.
  std::vector<std::int64_t> spacers;  ///< Order of each spacer, from 1.
};

/// The blocks that an index chooses from, `[n_index, 4, nw]` in row-major order.
struct BlockTable {
  std::vector<std::complex<double>> data;
  std::size_t n_index = 0;
  std::size_t nw = 0;

  /// The block of an index below `n_index`.
  BlockView operator[](std::size_t index) const;
};

/// Copies an array of any memory order. Faults unless its middle dimension is 4.
BlockTable copy_block_table(Strided<std::complex<double>, 3> array);

/// Which side of a target value is free of charge. Any other code acts as `none`.
enum class FilterQualifier : std::uint8_t { none = 0, above = 1, below = 2 };

/// The wanted transmittance per wavelength. Wavelengths that one list lacks have no target.
struct FilterTargets {
  std::vector<double> target_values;
  std::vector<double> target_tolerances;
  std::vector<std::uint8_t> target_qualifiers;  ///< `FilterQualifier` codes.

  std::size_t size() const {
    return std::min({target_values.size(), target_tolerances.size(), target_qualifiers.size()});
  }
};

/// Everything that the merit of a design depends on.
struct FilterProblem {
  BlockTable mirror_h, mirror_l;  ///< Mirrors whose first layer has the high, or the low, index.
  BlockTable spacer_h, spacer_l;
  std::vector<std::complex<double>> eff_na;  ///< Its length is the number of wavelengths.
  std::vector<std::complex<double>> eff_ns;
  FilterTargets targets;
};

/// The merit of a design that the tables cannot build. Smaller merits are better.
inline constexpr double invalid_merit = std::numeric_limits<double>::infinity();

/// Scores the designs of one problem, which must outlive it, in scratch of its own.
class DesignEvaluator {
 public:
  explicit DesignEvaluator(const FilterProblem& problem)
      : problem_(problem), transmittance_(problem.eff_na.size()) {}

  /// The root mean square over all wavelengths of the distance from the targets, in tolerances;
  /// `invalid_merit` if an index lies outside its table. A merit above `bound` may be cut short,
  /// to a value that is still above it. Faults as `chain_transmittance` does.
  double evaluate_design(const FilterDesign& design, double bound = invalid_merit);

 private:
  bool choose_blocks(const FilterDesign& design);

  const FilterProblem& problem_;
  std::vector<BlockView> blocks_;
  std::vector<double> transmittance_;
};

}  // namespace quarzen::optical

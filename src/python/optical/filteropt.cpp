// Declares the chain transmittance and the filter search.
#include "python/bind/callback.hpp"

#include "optical/filteropt/chain.hpp"
#include "optical/filteropt/driver.hpp"
#include "python/interface.hpp"
#include "python/optical/filteropt_doc.hpp"

namespace quarzen::python {

using optical::BlockTable;

// Lets a binding take a BlockTable directly from a three-dimensional complex array. The base class
// reads the array; this one adds the contiguity rule and the copy.
template <>
class Argument<BlockTable> : public Argument<Array<std::complex<double>, 3>> {
  using Base = Argument<Array<std::complex<double>, 3>>;

 public:
  using Base::Base;

  BlockTable get() {
    const auto array = Base::get();
    // Checked before the copy, so an array with gaps between its elements, such as a strided
    // slice, is refused rather than copied.
    require(array.contiguous, "a block table must be contiguous");
    return optical::copy_block_table(array);
  }
};

namespace {

using Plane = Array<std::complex<double>>;
using Planes = std::tuple<Plane, Plane, Plane, Plane>;
using Indices = std::vector<std::int32_t>;
using Callback = std::optional<Object>;

// The result views the memory of the four arrays and owns nothing, so the planes must outlive it.
optical::BlockView as_block(const Planes& planes) {
  const auto take = [](const auto&... plane) {
    return optical::BlockView{plane.values_or_fault("a block array must be contiguous")...};
  };
  // Unpacks the tuple into the fields of BlockView in order. Braces evaluate from left to right,
  // so the first plane that is not contiguous is the one that raises.
  return std::apply(take, planes);
}

// The callbacks are copied and dropped without the lock, so they only refer to the callable.

optical::OnSolution solution_callback(const Callback& callable) {
  if (!callable) return {};
  return [&callable](const optical::FilterDesign& design, double merit) {
    call_back(*callable, list_of(design.mirrors), list_of(design.spacers), merit);
  };
}

// Unlike the solution callback, this one hands the result of call_back to the driver.
optical::OnIteration iteration_callback(const Callback& callable) {
  if (!callable) return {};
  return [&callable](std::uint64_t finished_tasks) { return call_back(*callable, finished_tasks); };
}

}  // namespace

void declare_filter_functions(Module& module) {
  module.def(
      "matmul_chain_transmittance", {"m_blocks", "eff_na", "eff_ns"},
      [](const std::vector<Planes>& m_blocks, Complexes eff_na, Complexes eff_ns) {
        std::vector<optical::BlockView> blocks(m_blocks.size());
        // The views point into m_blocks, which the caller keeps alive until the lambda returns.
        std::ranges::transform(m_blocks, blocks.begin(), as_block);
        std::vector<double> transmittance(eff_na.size());
        optical::chain_transmittance(blocks, eff_na, eff_ns, transmittance);
        return transmittance;
      },
      doc::matmul_chain_transmittance);

  // The names pair with the lambda's parameters by position, so both lists must change together.
  // Leaving out a callback gives nullopt and thus an empty function.
  module.def(
      "filter_optimize",
      {"mirror_h", "mirror_l", "spacer_h", "spacer_l", "eff_na", "eff_ns", "target_values",
       "target_tolerances", "target_qualifiers", "init_mirrors", "init_spacers",
       "symmetrical_mirrors", "symmetrical_cavities", "max_spacer", "n_tasks", "seed",
       arg("on_solution") = std::nullopt, arg("on_iteration") = std::nullopt},
      [](BlockTable mirror_h, BlockTable mirror_l, BlockTable spacer_h, BlockTable spacer_l,
         Copied<std::complex<double>> eff_na, Copied<std::complex<double>> eff_ns,
         Copied<double> values, Copied<double> tolerances, Copied<std::uint8_t> qualifiers,
         const Indices& mirrors, const Indices& spacers, bool symmetrical_mirrors,
         bool symmetrical_cavities, std::int32_t max_spacer, std::uint64_t n_tasks,
         std::uint64_t seed, const Callback& on_solution, const Callback& on_iteration) {
        // The problem owns its tables and vectors, so the search does not read NumPy memory while
        // other Python threads run.
        const optical::FilterProblem problem{
            std::move(mirror_h),
            std::move(mirror_l),
            std::move(spacer_h),
            std::move(spacer_l),
            std::move(eff_na),
            std::move(eff_ns),
            {std::move(values), std::move(tolerances), std::move(qualifiers)}};
        const optical::SearchStart start{
            {{mirrors.begin(), mirrors.end()}, {spacers.begin(), spacers.end()}},
            symmetrical_mirrors,
            symmetrical_cavities,
            max_spacer};
        // Taken after the arguments are converted, and given up when the lambda returns. The
        // parameters on_solution and on_iteration outlive it, so their Python references are
        // dropped with the lock held again.
        const ReleasedLock released;
        // The two callback objects are temporaries of this statement and are destroyed before the
        // lock is taken back.
        return optical::filter_optimize_driver(problem, start, n_tasks, seed,
                                               solution_callback(on_solution),
                                               iteration_callback(on_iteration));
      },
      doc::filter_optimize);
}

}  // namespace quarzen::python

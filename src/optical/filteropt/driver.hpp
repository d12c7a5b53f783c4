// A whole filter search: the seeds of its tasks, and a monitor through which the caller stops it.
#pragma once

#include <cstdint>
#include <functional>

#include "optical/filteropt/design.hpp"
#include "optical/filteropt/search.hpp"

namespace quarzen::optical {

/// Is told how many tasks have finished, and answers whether the search may go on.
using OnIteration = std::function<bool(std::uint64_t finished_tasks)>;

/// Runs `n_tasks` search tasks and returns how many candidates they evaluated. Unless the search is
/// stopped, that number and the best merit depend on `seed` alone, not on the threads; more tasks
/// add descents and leave the earlier ones as they were.
///
/// `on_iteration` is called every 200 ms on a thread of its own, and, if no task faulted, once
/// more at the end on the calling thread. Either callback may be empty.
///
/// Faults if the seeds do not fit in memory, if the monitor cannot be started, or as
/// `run_search_tasks` does. No thread of the search outlives the call.
std::uint64_t filter_optimize_driver(const FilterProblem& problem, const SearchStart& start,
                                     std::uint64_t n_tasks, std::uint64_t seed,
                                     const OnSolution& on_solution,
                                     const OnIteration& on_iteration);

}  // namespace quarzen::optical

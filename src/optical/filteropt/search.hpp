// The randomised local search: independent tasks, each descending from the same start design.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>

#include "optical/filteropt/design.hpp"

namespace quarzen::optical {

/// Where every task starts, and the limits of its moves.
struct SearchStart {
  FilterDesign design;
  bool symmetrical_mirrors = false;   ///< A changed mirror is copied to its place from the far end.
  bool symmetrical_cavities = false;  ///< Likewise a changed spacer.
  std::int64_t max_spacer = 0;        ///< The largest spacer that a move may produce.
};

/// Receives each design that beats all before it, on the thread that found it. Calls may overlap,
/// and so arrive out of merit order.
using OnSolution = std::function<void(const FilterDesign& design, double merit)>;

/// All that the tasks of one search share. None of it steers a task, but for the request to stop.
struct SearchShared {
  OnSolution on_solution;  ///< May be empty.
  std::atomic<bool> stop_requested = false;
  std::atomic<std::uint64_t> evaluation_count = 0;  ///< Candidates only, not the start design.
  std::atomic<std::uint64_t> finished_tasks = 0;
  std::atomic<double> best_merit = invalid_merit;
};

/// Runs one task per seed on the pool. A task takes the first move that improves its design, again
/// and again, until none does. It heeds `stop_requested` before it starts, after each improvement
/// and at every 5000th evaluation.
///
/// Faults, once all tasks have ended, if the start has no mirror, if two of its mirrors have no
/// spacer between them, or if an evaluation faults.
void run_search_tasks(std::span<const std::uint64_t> seeds, const FilterProblem& problem,
                      const SearchStart& start, SearchShared& shared);

}  // namespace quarzen::optical

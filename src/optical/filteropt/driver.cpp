// Seeds the tasks and runs them under the eye of the monitor.
#include "optical/filteropt/driver.hpp"

#include <chrono>
#include <exception>
#include <future>
#include <vector>

#include "optical/filteropt/random.hpp"
#include "support/fault.hpp"
#include "support/parallel.hpp"

namespace quarzen::optical {
namespace {

// Draws one seed per task, starts the search from the calling thread and lets a second thread poll
// the caller's callback meanwhile. The two sides meet in `SearchShared`: the tasks raise its
// counters, and the monitor turns a refusal into `stop_requested`. A future tells the monitor that
// the search has ended.
constexpr std::chrono::milliseconds poll_interval{200};

// One generator yields the seeds in order, so 3 tasks get the first 3 of the seeds that 5 tasks
// would get.
std::vector<std::uint64_t> task_seeds(std::uint64_t n_tasks, std::uint64_t seed) {
  std::vector<std::uint64_t> seeds;
  try {
    seeds.resize(n_tasks);
  } catch (const std::exception&) {
    throw Fault("capacity overflow: no memory for the seeds of so many tasks");
  }
  Xoshiro256 generator(seed);
  for (std::uint64_t& task_seed : seeds) task_seed = generator.next();
  return seeds;
}

bool poll_on_iteration(const OnIteration& on_iteration, const SearchShared& shared) {
  return !on_iteration || on_iteration(shared.finished_tasks);
}

void progress_monitor(const std::shared_future<void>& search_done, const OnIteration& on_iteration,
                      SearchShared& shared) {
  // The wait is both the pause between polls and the test for the end, so a finished search ends
  // it without sitting out the interval.
  while (!shared.stop_requested &&
         search_done.wait_for(poll_interval) == std::future_status::timeout) {
    shared.stop_requested = !poll_on_iteration(on_iteration, shared);
  }
}

}  // namespace

std::uint64_t filter_optimize_driver(const FilterProblem& problem, const SearchStart& start,
                                     std::uint64_t n_tasks, std::uint64_t seed,
                                     const OnSolution& on_solution,
                                     const OnIteration& on_iteration) {
  const std::vector<std::uint64_t> seeds = task_seeds(n_tasks, seed);
  SearchShared shared{on_solution};

  // The future becomes ready however the search ends, and keeps a fault until the monitor is gone.
  std::packaged_task<void()> search([&] { run_search_tasks(seeds, problem, start, shared); });
  const std::shared_future<void> search_done = search.get_future();
  Thread monitor([&] { progress_monitor(search_done, on_iteration, shared); });
  search();
  monitor.join();
  search_done.get();

  // Reached only if `get` threw nothing. The answer is dropped, since nothing is left to stop.
  poll_on_iteration(on_iteration, shared);
  return shared.evaluation_count;
}

}  // namespace quarzen::optical

// The moves of the search, and the task that tries them.
#include "optical/filteropt/search.hpp"

#include <array>
#include <cstddef>
#include <vector>

#include "optical/filteropt/random.hpp"
#include "support/fault.hpp"
#include "support/parallel.hpp"

namespace quarzen::optical {
namespace {

/// Layers added to the mirrors on the two sides of a spacer.
struct MirrorMove {
  int inner = 0;
  int outer = 0;
};

// The weights sum to 1, so a step of 0 comes first with a chance of 10/32. They settle only the
// order: each step within range gets its turn until one improves the design.
constexpr auto spacer_steps = std::to_array<Weighted<int>>({
    {-4, 1.0 / 32},
    {-3, 2.0 / 32},
    {-2, 3.0 / 32},
    {-1, 5.0 / 32},
    {0, 10.0 / 32},
    {1, 5.0 / 32},
    {2, 3.0 / 32},
    {3, 2.0 / 32},
    {4, 1.0 / 32},
});

// Adding layers weighs 4/14 and removing them 2/14, so growth tends to be tried earlier.
constexpr auto mirror_steps = std::to_array<Weighted<int>>({
    {-2, 1.0 / 14},
    {-1, 1.0 / 14},
    {0, 8.0 / 14},
    {1, 2.0 / 14},
    {2, 2.0 / 14},
});

// The 25 pairs of steps, built at compile time. The sides are independent, so weights multiply:
// {0, 0} gets 64/196 and {1, -2} gets 2/196.
constexpr auto mirror_pair_moves = [] {
  std::array<Weighted<MirrorMove>, mirror_steps.size() * mirror_steps.size()> moves{};
  auto move = moves.begin();
  for (const auto& inner : mirror_steps) {
    for (const auto& outer : mirror_steps) {
      *move++ = {{inner.value, outer.value}, inner.weight * outer.weight};
    }
  }
  return moves;
}();

// Both mirrors take the same step, with the weight of that single step and not its square.
constexpr auto equal_pair_moves = [] {
  std::array<Weighted<MirrorMove>, mirror_steps.size()> moves{};
  auto move = moves.begin();
  for (const auto& [step, weight] : mirror_steps) *move++ = {{step, step}, weight};
  return moves;
}();

constexpr std::uint64_t evaluations_per_stop_check = 5000;

/// A mirror that would lose its last layer bounces back: 0 becomes 3, -1 becomes 4.
std::int64_t moved_mirror(std::int64_t layers, int step) {
  const std::int64_t moved = layers + step;
  return moved < 1 ? 3 - moved : moved;
}

// A failed exchange reloads `best`, and the merit is compared again. Say 0.5 is stored and two
// tasks bring 0.3 and 0.4: if 0.3 gets in first, the other task then sees 0.3 and returns. An
// equal merit is not reported either.
void report_solution(SearchShared& shared, const FilterDesign& design, double merit) {
  double best = shared.best_merit;
  do {
    if (merit >= best) return;
  } while (!shared.best_merit.compare_exchange_weak(best, merit));
  if (shared.on_solution) shared.on_solution(design, merit);
}

/// One descent. A position is a spacer with the mirrors on its two sides.
class SearchTask {
 public:
  SearchTask(std::uint64_t seed, const FilterProblem& problem, const SearchStart& start,
             SearchShared& shared)
      : start_(start), shared_(shared), generator_(seed), evaluator_(problem) {}

  void run() {
    // Must come first: it fills `current_` and `merit_`, which everything below reads.
    accept(start_.design, evaluator_.evaluate_design(start_.design));

    // Without a mirror there would be -1 positions.
    require(!current_.mirrors.empty(), "capacity overflow");
    std::vector<Weighted<std::size_t>> positions;
    // Equal weights make each order of positions equally likely. Three mirrors give positions 0
    // and 1; a single mirror gives none, and the task ends with the start design.
    for (std::size_t p = 0; p + 1 < current_.mirrors.size(); ++p) positions.push_back({p, 1.0});

    while (!shared_.stop_requested && try_positions(positions) == Outcome::improved) continue;
    // Added once per task, so the shared total does not move during a descent, and a task that
    // faults adds to neither counter.
    shared_.evaluation_count += evaluations_;
    ++shared_.finished_tasks;
  }

 private:
  enum class Outcome { no_better, improved, stopped };

  // Returns at the first improvement, because the remaining moves were drawn for the design just
  // replaced; `run` then calls again with a fresh order. `no_better` means that each drawn move
  // was tried with each spacer step in range.
  Outcome try_positions(std::span<const Weighted<std::size_t>> positions) {
    weighted_random_order(positions, generator_, position_order_);
    for (const auto& position : position_order_) {
      draw_mirror_moves(position.value);
      for (const auto& move : mirror_order_) {
        move_mirrors(position.value, move.value);
        const Outcome outcome = try_spacer_steps(position.value);
        if (outcome != Outcome::no_better) return outcome;
      }
    }
    return Outcome::no_better;
  }

  void draw_mirror_moves(std::size_t position) {
    const std::size_t middle = current_.mirrors.size() / 2;
    if (!start_.symmetrical_mirrors || position < middle) {
      weighted_random_order<MirrorMove>(mirror_pair_moves, generator_, mirror_order_);
    } else if (position == middle) {
      weighted_random_order<MirrorMove>(equal_pair_moves, generator_, mirror_order_);
    } else {
      // These mirrors move with their images in the first half.
      mirror_order_.assign(1, {});
    }
  }

  void move_mirrors(std::size_t position, MirrorMove move) {
    // Starting again from `current_` drops the mirrors and the spacer of the move tried before.
    candidate_ = current_;
    auto& mirrors = candidate_.mirrors;
    mirrors[position] = moved_mirror(mirrors[position], move.inner);
    mirrors[position + 1] = moved_mirror(mirrors[position + 1], move.outer);
    // With four mirrors, position 0 copies mirrors 0 and 1 to places 3 and 2. The copy is made for
    // a zero move too.
    if (start_.symmetrical_mirrors) {
      mirrors.rbegin()[position] = mirrors[position];
      mirrors.rbegin()[position + 1] = mirrors[position + 1];
    }
  }

  Outcome try_spacer_steps(std::size_t position) {
    require_index(position, current_.spacers.size());
    weighted_random_order<int>(spacer_steps, generator_, spacer_order_);
    for (const auto& step : spacer_order_) {
      // Taken from `current_`, not `candidate_`, so steps do not add up: from 6, the steps 2 and
      // then -1 try 8 and 5.
      const std::int64_t spacer = current_.spacers[position] + step.value;
      if (spacer < 1 || spacer > start_.max_spacer) continue;
      candidate_.spacers[position] = spacer;
      if (start_.symmetrical_cavities) candidate_.spacers.rbegin()[position] = spacer;

      const double merit = evaluator_.evaluate_design(candidate_, merit_);
      // The count is tested first, so the flag that all threads share is read only at every 5000th
      // evaluation. A stop returns before the comparison, and this candidate is dropped.
      if (++evaluations_ % evaluations_per_stop_check == 0 && shared_.stop_requested) {
        return Outcome::stopped;
      }
      // Strictly less: a zero move that reproduces the current merit would otherwise count as
      // progress and keep the descent going.
      if (merit < merit_) {
        accept(candidate_, merit);
        return Outcome::improved;
      }
    }
    return Outcome::no_better;
  }

  void accept(const FilterDesign& design, double merit) {
    current_ = design;
    merit_ = merit;
    report_solution(shared_, current_, merit_);
  }

  const SearchStart& start_;
  SearchShared& shared_;
  Xoshiro256 generator_;
  DesignEvaluator evaluator_;
  FilterDesign current_;
  double merit_ = 0.0;
  std::uint64_t evaluations_ = 0;

  // Kept between moves, so that an evaluation allocates nothing.
  FilterDesign candidate_;
  std::vector<Drawn<std::size_t>> position_order_;
  std::vector<Drawn<MirrorMove>> mirror_order_;
  std::vector<Drawn<int>> spacer_order_;
};

}  // namespace

void run_search_tasks(std::span<const std::uint64_t> seeds, const FilterProblem& problem,
                      const SearchStart& start, SearchShared& shared) {
  // A task skipped here reports no start design and does not count as finished.
  parallel_for(seeds.size(), [&](std::size_t task) {
    if (!shared.stop_requested) SearchTask(seeds[task], problem, start, shared).run();
  });
}

}  // namespace quarzen::optical

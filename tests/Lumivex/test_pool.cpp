// The splitting rules, the pool, and the functions that use it.
#include <atomic>
#include <chrono>
#include <new>
#include <thread>

#include "Lumivex/process_pool.hpp"
#include "calls.hpp"

namespace lumivex {
namespace {

using Shares = std::vector<Share>;

// Asks the split for its own count, which can be lower than the number of threads.
Shares shares_of(const Split& split) {
  Shares shares;
  for (std::size_t i = 0; i < split.count; ++i) shares.push_back(split[i]);
  return shares;
}

TEST(Split, GivesTheRestToTheLastShare) {
  // 10 / 4 is rounded down to 2, and the last share takes the 4 that are left.
  EXPECT_EQ(shares_of(even_split(10, 4)), (Shares{{0, 2}, {2, 4}, {4, 6}, {6, 10}}));
  // There are never more shares than wavelengths.
  EXPECT_EQ(shares_of(even_split(3, 8)), (Shares{{0, 1}, {1, 2}, {2, 3}}));
  // Here 1000 / 4 = 250 is rounded up to 252, a multiple of four, so the last share is the smaller
  // one with 244.
  EXPECT_EQ(shares_of(vector_split(1000, 4)),
            (Shares{{0, 252}, {252, 504}, {504, 756}, {756, 1000}}));
  EXPECT_EQ(shares_of(vector_split(129, 8)), (Shares{{0, 68}, {68, 129}}));
  // 4993 / 40 is rounded up to 128, and 39 * 128 = 4992 leaves a single wavelength for the last
  // share.
  EXPECT_EQ(vector_split(4993, 40)[39], (Share{4992, 4993}));
  EXPECT_EQ(vector_split(4353, 34)[32], (Share{4224, 4353}));
  // 4353 / 34 is rounded up to 132. As 33 * 132 = 4356 is already too many, share 32 is cut short
  // and the last one is empty.
  EXPECT_EQ(vector_split(4353, 34)[33].size(), 0u);
}

TEST(Init, ChoosesTheThreadCount) {
  // From three hardware threads on, one is left free. An unknown count, reported as 0, stays 0.
  for (const auto& [hardware, chosen] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {8, 7}}) {
    EXPECT_EQ(automatic_thread_count(hardware), chosen);
  }
  const int hardware = static_cast<int>(std::thread::hardware_concurrency());
  // Zero or a negative count asks for the automatic choice, and init returns what it has chosen.
  for (const int n : {0, -3}) EXPECT_EQ(init(n), automatic_thread_count(hardware));
  for (const int n : {5, 2, 1}) EXPECT_EQ(init(n), n);
}

/// Four threads, both in the library and in the copy of its internals that the tests link.
class Pool : public testing::Test {
  void SetUp() override { use_threads(4); }
  void TearDown() override { use_threads(1); }

  static void use_threads(int n) {
    // The library and the linked copy each keep their own thread count, so setting one does not
    // reach the other.
    init(n);
    set_thread_count(n);
  }
};

TEST_F(Pool, RunsAllSharesAtOnceAndTheLastOnTheCaller) {
  const auto caller = std::this_thread::get_id();
  std::atomic<int> arrived = 0;
  run_shares(even_split, 10, [&](Share share) {
    // The shares are {0, 2}, {2, 4}, {4, 6} and {6, 10}, so the end tells which is the last.
    EXPECT_EQ(std::this_thread::get_id() == caller, share.end == 10);
    // No share returns before all four have arrived. If they ran one after another, the first
    // would wait for ever.
    for (++arrived; arrived < 4;) std::this_thread::yield();
  });
}

TEST_F(Pool, ReportsAFailedShareOnlyAfterTheOthersHaveEnded) {
  // Share 0 fails on a thread of the pool and share 3 on the caller. With four wavelengths for
  // four threads, the start of a share is also its number.
  for (const std::size_t failing : {0, 3}) {
    std::atomic<int> ended = 0;
    const auto kernel = [&](Share share) {
      if (share.start == failing) throw std::bad_alloc();
      // Keeps the other shares busy after the failure. If run_shares rethrew too early, `ended`
      // would still be below 3.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ++ended;
    };
    EXPECT_THROW(run_shares(even_split, 4, kernel), std::bad_alloc);
    EXPECT_EQ(ended, 3);
  }
}

TEST_F(Pool, WaitsForTheTasksOfOtherCallersAlsoWithoutWavelengths) {
  constexpr int n_tasks = 3;
  std::atomic<int> started = 0, finished = 0;
  std::thread other([&] {
    run_shares(even_split, n_tasks + 1, [&](Share share) {
      // The last share runs on the calling thread and is not a task of the pool, so it is not
      // counted.
      if (share.end == n_tasks + 1) return;
      ++started;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ++finished;
    });
  });
  while (started < n_tasks) std::this_thread::yield();
  // Begins only when all three tasks are running. Though it has no work itself, it must not return
  // before they are done.
  run_shares(even_split, 0, [](Share) { ADD_FAILURE() << "a share without wavelengths ran"; });
  // Checked before the join, which would wait for the tasks anyway and so hide an early return.
  EXPECT_EQ(finished, n_tasks);
  other.join();
}

/// Every output of the functions that split evenly.
Row evenly_split_results(const Stack& stack) {
  const Forward forward(stack);
  const ForwardBackward both(stack);
  Row all = call_calc_M(stack);
  for (const Output* output : {&forward.m, &forward.m_below_top, &both.m, &both.mj, &both.dm}) {
    append(all, output->values());
  }
  // Starting at layer 1 brings the matrix block below it into the comparison.
  const TopProps top(stack, 1, true);
  for (const Planes& entry : top.entries) append(all, entry.values());
  return all;
}

TEST_F(Pool, ChangesNoBit) {
  // Some of these counts are below the number of threads, and some are no multiple of four.
  for (const int n_wavelengths : {1, 3, 10, 37, 301}) {
    // Lossless, absorbing and very thick side by side: no lane may depend on its neighbours.
    Stack stack(n_wavelengths, 4, 0);
    for (int w = 0; w < n_wavelengths; w += 3) stack.layers[1].ri[w].imag(-0.2);
    for (int w = 0; w < n_wavelengths; w += 5) stack.layers[2].ri[w].real(1e12);
    // The result of a single thread is the reference for every pool size.
    init(1);
    const Row alone = evenly_split_results(stack);
    for (const int n_threads : {2, 4, 7}) {
      init(n_threads);
      EXPECT_TRUE(same_bits(evenly_split_results(stack), alone)) << n_wavelengths;
    }
  }
}

TEST_F(Pool, ServesConcurrentCallers) {
  std::vector<std::thread> callers;
  for (int caller = 0; caller < 4; ++caller) {
    // Each caller has its own size, from 150 to 300 wavelengths, so a mix-up between calls cannot
    // go unnoticed.
    const Stack stack(150 + 50 * caller, 3, 0);
    const auto compute = [stack] {
      Row all = evenly_split_results(stack);
      append(all, RealIndexProps(update_koraprops_real_n_simd, stack, true).values());
      return all;
    };
    // `expected` is computed here, before this caller's thread starts but possibly while earlier
    // ones are running. The lambda owns copies of all it needs, as `stack` ends with each turn of
    // the loop.
    callers.emplace_back([compute, expected = compute()] {
      for (int round = 0; round < 10; ++round) EXPECT_TRUE(same_bits(compute(), expected));
    });
  }
  for (std::thread& caller : callers) caller.join();
}

TEST_F(Pool, NoArrayIsTouchedWithoutWavelengths) {
  constexpr std::nullptr_t _ = nullptr;
  const Complex ambient = 1;
  // A negative count must be treated like 0 and also return success. Apart from `ambient`, every
  // pointer is null, so any access would crash.
  for (const int n : {0, -1}) {
    EXPECT_EQ(calc_M(n, 3, _, _, _, _, 0, _), 0);
    EXPECT_EQ(forward(n, 3, _, _, _, _, 0, _, _), 0);
    EXPECT_EQ(forward_backward(n, 3, _, _, _, _, 0, _, _, _), 0);
    EXPECT_EQ(update_top_props(n, 3, _, _, _, _, &ambient, _, 0, _, 1, _, true), 0);
    EXPECT_EQ(update_koraprops_real_n(n, 3, _, _, _, _, &ambient, _, 0, _, true), 0);
    EXPECT_EQ(update_koraprops_real_n_simd(n, 3, _, _, _, _, &ambient, _, 0, _, true), 0);
    EXPECT_EQ(matmul_22X(3, n, _, _), 0);
    EXPECT_EQ(calc_v_t_tau(n, 3, _, _, _, _, _, _, _, 0, _, &ambient, _, _, _, _, _, _, _, _), 0);
  }
}

}  // namespace
}  // namespace lumivex

// What the pool promises its callers beyond running every item.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/fault.hpp"
#include "support/parallel.hpp"

namespace quarzen {
namespace {

// As tests/meson.build sets them.
constexpr std::size_t thread_count = 4, stack_size = 5 << 20;

/// Returns once `arrived` has counted every thread of the pool.
void meet(std::atomic<std::size_t>& arrived) {
  ++arrived;
  while (arrived < thread_count) std::this_thread::yield();
}

std::size_t own_stack_size() {
  pthread_attr_t attributes;
  pthread_getattr_np(pthread_self(), &attributes);
  std::size_t size = 0;
  pthread_attr_getstacksize(&attributes, &size);
  pthread_attr_destroy(&attributes);
  return size;
}

TEST(ParallelFor, RaisesTheFirstErrorAfterEveryItemHasRunOnce) {
  std::vector<int> runs(1000);
  try {
    parallel_for(runs.size(), [&](std::size_t index) {
      ++runs[index];
      if (index % 100 == 37) throw Fault(std::to_string(index));
    });
    FAIL();
  } catch (const Fault& fault) {
    EXPECT_STREQ(fault.what(), "37");
  }
  EXPECT_EQ(runs, std::vector<int>(runs.size(), 1));
}

TEST(ParallelFor, WorkersAndThreadsHaveTheConfiguredStack) {
  const auto caller = std::this_thread::get_id();
  std::atomic<std::size_t> arrived = 0;
  parallel_for(thread_count, [&](std::size_t) {
    meet(arrived);
    if (std::this_thread::get_id() == caller) return;
    EXPECT_EQ(own_stack_size(), stack_size);
  });
  Thread([] { EXPECT_EQ(own_stack_size(), stack_size); }).join();
}

// The lock stands for Python's: a batch holds it, and the callbacks of a search wait for it.
TEST(ParallelFor, EndsWhileEveryWorkerWaitsForTheCallersLock) {
  std::mutex mutex;
  std::unique_lock held(mutex);
  std::atomic<std::size_t> arrived = 0, done = 0;
  Thread search([&] {
    parallel_for(10 * thread_count, [&](std::size_t) {
      ++arrived;
      const std::lock_guard lock(mutex);
      parallel_for(10, [&](std::size_t) { ++done; });
    });
  });
  while (arrived < thread_count) std::this_thread::yield();

  parallel_for(100, [&](std::size_t) { ++done; });
  EXPECT_EQ(done, 100);
  held.unlock();
  search.join();
  EXPECT_EQ(done, 100 + 100 * thread_count);
}

TEST(Thread, JoinRethrows) {
  Thread thread([] { throw Fault("lost"); });
  EXPECT_THROW(thread.join(), Fault);
}

}  // namespace
}  // namespace quarzen

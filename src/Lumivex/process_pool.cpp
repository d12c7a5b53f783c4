// The one pool of the process: how it comes through forking, unloading and exit.
#include "Lumivex/process_pool.hpp"

#include <atomic>
#include <exception>
#include <new>
#include <thread>

#include "Lumivex/thread_pool.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace lumivex {
namespace {

/// A pool with its ties to the process that started it.
class ProcessPool;

/// Owns the pool, if there is one. Not a smart pointer: there are times when a pool must be left
/// alone, since destroying it would hang.
std::atomic<ProcessPool*> thread_pool = nullptr;

/// The calls that may be using `thread_pool` at this moment.
std::atomic<int> active_calls = 0;

#ifdef _WIN32

// Windows runs a library's destructors under the loader lock, which a thread needs in order to end,
// so no worker can be joined there. Instead the pool holds a reference to the library: the workers'
// code stays mapped as long as they live, and at exit the system ends them.
class ProcessPool : public ThreadPool {
 public:
  explicit ProcessPool(unsigned long count) : ThreadPool(count) {
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<LPCWSTR>(&thread_pool), &library_);
  }
  ~ProcessPool() { FreeLibrary(library_); }

  bool inherited() const { return false; }

 private:
  HMODULE library_ = nullptr;
};

#else

class ProcessPool : public ThreadPool {
 public:
  using ThreadPool::ThreadPool;

  /// True in a forked child. It has none of the workers, and the locks are as the fork found them,
  /// so it can neither use the pool nor destroy it.
  bool inherited() const { return owner_ != getpid(); }

 private:
  pid_t owner_ = getpid();
};

#endif

void replace_pool(ProcessPool* pool) {
  const ProcessPool* old = thread_pool.exchange(pool);
  if (old && !old->inherited()) delete old;
}

#ifndef _WIN32
/// Ends the workers before their code is unmapped. If a thread is still computing, the process is
/// exiting under it, and the pool is left to the system.
[[gnu::destructor]] void destroy_pool_at_unload() {
  const ProcessPool* pool = thread_pool.exchange(nullptr);
  if (pool && !pool->inherited() && active_calls == 0) delete pool;
}
#endif

/// Counts a call as active while it lives.
struct ActiveCall {
  ActiveCall() { ++active_calls; }
  ~ActiveCall() { --active_calls; }
};

void run_on(ThreadPool& pool, const Split& split, const std::function<void(Share)>& kernel) {
  std::atomic<bool> out_of_memory = false;
  const auto run = [&](std::size_t i) {
    try {
      if (split[i].size() > 0) kernel(split[i]);
    } catch (const std::bad_alloc&) {
      out_of_memory = true;
    }
  };

  std::size_t next = 0;
  try {
    for (; next + 1 < split.count; ++next) {
      if (split[next].size() > 0) pool.enqueue([&run, next] { run(next); });
    }
  } catch (const std::bad_alloc&) {
    // The shares that could not be queued fall to this thread.
  }
  for (; next < split.count; ++next) run(next);

  pool.wait_until_idle();
  if (out_of_memory) throw std::bad_alloc();
}

}  // namespace

int set_thread_count(int n_threads) noexcept {
  if (n_threads <= 0) {
    replace_pool(nullptr);
    n_threads = automatic_thread_count(static_cast<int>(std::thread::hardware_concurrency()));
  }
  try {
    replace_pool(n_threads >= 2 ? new ProcessPool(n_threads - 1) : nullptr);
    return n_threads;
  } catch (const std::exception&) {
    replace_pool(nullptr);
    return 1;
  }
}

void run_shares(SplitRule rule, std::size_t n_wavelengths,
                const std::function<void(Share)>& kernel) {
  const ActiveCall call;
  ProcessPool* pool = thread_pool;
  if (!pool || pool->inherited()) {
    if (n_wavelengths > 0) kernel({0, n_wavelengths});
  } else if (n_wavelengths == 0) {
    // A call is a barrier for all work on the pool, whether or not it brings any.
    pool->wait_until_idle();
  } else {
    run_on(*pool, rule(n_wavelengths, pool->worker_count() + 1), kernel);
  }
}

}  // namespace lumivex

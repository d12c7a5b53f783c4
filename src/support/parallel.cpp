// The pool on oneTBB, and single threads on POSIX, as std::thread cannot size a stack.
#include "support/parallel.hpp"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "support/fault.hpp"

namespace quarzen {
namespace {

constexpr std::size_t default_stack_size = 2 << 20;
constexpr std::size_t smallest_stack_size = 256 << 10;  // Items may call back into Python.
constexpr std::size_t most_extra_threads = 256;         // oneTBB starts no more on a small machine.

std::optional<std::size_t> parse_number(const char* text) {
  if (text == nullptr) return std::nullopt;
  const char* end = text + std::strlen(text);
  std::size_t number = 0;
  const auto [stop, error] = std::from_chars(text, end, number);
  return error == std::errc{} && stop == end ? std::optional(number) : std::nullopt;
}

std::size_t configured_thread_count() {
  const char* setting = std::getenv("QUARZEN_NUM_THREADS");
  if (setting == nullptr) setting = std::getenv("OMP_NUM_THREADS");
  const std::size_t wanted = parse_number(setting).value_or(0);
  const auto hardware = static_cast<std::size_t>(tbb::info::default_concurrency());
  return wanted == 0 ? hardware : std::min(wanted, std::max(hardware, most_extra_threads));
}

std::size_t configured_stack_size() {
  const auto wanted = parse_number(std::getenv("QUARZEN_STACK_SIZE"));
  return std::max(wanted.value_or(default_stack_size), smallest_stack_size);
}

// A forked child inherits the pool's locks in whatever state they were, but none of its workers.
constinit std::atomic<bool> pool_lost_in_fork = false;

class Pool {
 public:
  // Never destroyed: workers may outlive the static destructors, and a child must not touch it.
  static const Pool& instance() {
    static const Pool* const pool = [] {
      pthread_atfork(nullptr, nullptr, [] { pool_lost_in_fork = true; });
      // oneTBB ends the process over a stack it cannot have; a trial makes that a fault.
      Thread([] {}).join();
      return new Pool;
    }();
    return *pool;
  }

  template <class Item>
  void run(std::size_t count, const Item& item) const {
    // In an arena shared by all callers, one of them could find every seat taken. The isolation
    // keeps a nested loop from picking up items of the loop around it.
    thread_local tbb::task_arena arena(static_cast<int>(threads_));
    arena.execute([&] {
      tbb::this_task_arena::isolate(
          [&] { tbb::parallel_for(std::size_t{0}, count, item, tbb::simple_partitioner{}); });
    });
  }

 private:
  std::size_t threads_ = configured_thread_count();
  tbb::global_control thread_limit_{tbb::global_control::max_allowed_parallelism, threads_};
  tbb::global_control stack_size_{tbb::global_control::thread_stack_size, configured_stack_size()};
};

}  // namespace

void parallel_for(std::size_t count, const std::function<void(std::size_t)>& item) {
  std::mutex error_mutex;
  std::exception_ptr error;
  std::size_t failed_index = count;
  const auto guarded_item = [&](std::size_t index) {
    try {
      item(index);
    } catch (...) {
      const std::lock_guard lock(error_mutex);
      if (index < failed_index) {
        failed_index = index;
        error = std::current_exception();
      }
    }
  };

  if (count < 2 || pool_lost_in_fork) {
    for (std::size_t index = 0; index < count; ++index) guarded_item(index);
  } else {
    Pool::instance().run(count, guarded_item);
  }
  if (error) std::rethrow_exception(error);
}

Thread::Thread(std::function<void()> body) : body_(std::move(body)) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int status = pthread_attr_setstacksize(&attributes, configured_stack_size());
  if (status == 0) status = pthread_create(&handle_, &attributes, run, this);
  pthread_attr_destroy(&attributes);
  if (status != 0) {
    throw Fault("failed to spawn thread: " + std::generic_category().message(status));
  }
}

Thread::~Thread() { wait(); }

void Thread::join() {
  wait();
  if (error_) std::rethrow_exception(error_);
}

void* Thread::run(void* self) {
  auto& thread = *static_cast<Thread*>(self);
  try {
    thread.body_();
  } catch (const std::exception&) {
    // Not `...`: Python ends a thread at shutdown by unwinding it, which must be let through.
    thread.error_ = std::current_exception();
  }
  return nullptr;
}

void Thread::wait() {
  if (std::exchange(running_, false)) pthread_join(handle_, nullptr);
}

}  // namespace quarzen

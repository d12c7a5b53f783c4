// The threads of the module: one work-stealing pool per process, and single threads beside it.
//
// The settings come from the environment, when they are first needed:
//   QUARZEN_NUM_THREADS, else OMP_NUM_THREADS   threads that work on a loop, its caller included;
//                                               0, unset or not a number: one per hardware thread
//   QUARZEN_STACK_SIZE                          bytes of stack per started thread; 2 MiB if unset
#pragma once

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>

namespace quarzen {

/// Runs `item(0)` to `item(count - 1)` on the pool, in any order, and waits for all of them.
///
/// Each index is a task of its own, so an item should be worth some microseconds at least. An item
/// that throws does not stop the others; once all have ended, the error of the lowest index is
/// rethrown.
///
/// The caller works on its own loop and on no other, and needs no free worker to finish it. So it
/// may hold a lock that the items of another loop wait for, and an item may start a loop itself.
/// A single item runs on the calling thread, as does every loop of a process that was forked after
/// the pool had started.
void parallel_for(std::size_t count, const std::function<void(std::size_t)>& item);

/// A thread outside the pool, with the configured stack size. The destructor waits for its end.
class Thread {
 public:
  /// Starts `body`. Faults with "failed to spawn thread" if the system refuses.
  explicit Thread(std::function<void()> body);
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  ~Thread();

  /// Waits for the end of the body, and rethrows what it threw.
  void join();

 private:
  static void* run(void* self);
  void wait();

  std::function<void()> body_;
  std::exception_ptr error_;
  pthread_t handle_{};
  bool running_ = true;
};

}  // namespace quarzen

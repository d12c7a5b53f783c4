// A fixed set of worker threads that serve one queue.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lumivex {

class ThreadPool {
 public:
  /// Starts `count` workers. If one cannot be started, ends the others and throws.
  explicit ThreadPool(unsigned long count);

  /// Joins the workers. Tasks that are still queued may never run.
  ~ThreadPool();

  std::size_t worker_count() const { return workers_.size(); }

  /// Queues a task, which must not throw. Workers take tasks in the order of their arrival.
  void enqueue(std::function<void()> task);

  /// Returns when no task is queued or running, whoever queued it.
  void wait_until_idle();

 private:
  void worker();
  void join_workers();

  std::vector<std::thread> workers_;
  std::deque<std::function<void()>> tasks_;
  std::mutex queue_mutex_;  ///< Guards `tasks_`, and every change of `stop_` and `pending_`.
  std::condition_variable task_cv_;
  std::condition_variable done_cv_;
  std::atomic<bool> stop_ = false;
  std::atomic<int> pending_ = 0;  ///< Tasks queued and not yet finished.
};

}  // namespace lumivex

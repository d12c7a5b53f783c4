// A fixed set of worker threads that serve one queue.
#include "Lumivex/thread_pool.hpp"

#include <utility>

namespace lumivex {

ThreadPool::ThreadPool(unsigned long count) {
  try {
    while (workers_.size() < count) workers_.emplace_back([this] { worker(); });
  } catch (...) {
    // The destructor does not run when a constructor throws, and destroying a thread that was not
    // joined would terminate the process.
    join_workers();
    throw;
  }
}

ThreadPool::~ThreadPool() { join_workers(); }

void ThreadPool::enqueue(std::function<void()> task) {
  {
    const std::lock_guard lock(queue_mutex_);
    tasks_.push_back(std::move(task));
    ++pending_;
  }
  task_cv_.notify_one();
}

void ThreadPool::wait_until_idle() {
  std::unique_lock lock(queue_mutex_);
  done_cv_.wait(lock, [this] { return pending_ == 0; });
}

void ThreadPool::worker() {
  std::unique_lock lock(queue_mutex_);
  while (true) {
    task_cv_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
    if (stop_) return;
    const auto task = std::move(tasks_.front());
    tasks_.pop_front();

    lock.unlock();
    task();
    lock.lock();

    // A task counts as pending until it has run, not just until it is taken, so a waiter cannot
    // return while one is still running.
    if (--pending_ == 0) done_cv_.notify_all();
  }
}

void ThreadPool::join_workers() {
  {
    const std::lock_guard lock(queue_mutex_);
    // Set under the lock, or a worker that had just found nothing to do could miss the
    // notification and sleep forever.
    stop_ = true;
  }
  task_cv_.notify_all();
  for (std::thread& thread : workers_) thread.join();
}

}  // namespace lumivex

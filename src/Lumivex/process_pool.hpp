// The one pool of the process, and the running of a kernel on it.
#pragma once

#include <cstddef>
#include <functional>

#include "Lumivex/split.hpp"

namespace lumivex {

/// The thread count for a machine with `hardware_threads`: of three or more, one is left to the
/// application.
constexpr int automatic_thread_count(int hardware_threads) {
  return hardware_threads <= 2 ? hardware_threads : hardware_threads - 1;
}

/// Replaces the pool by one that makes `n_threads` with the caller, and returns their number: the
/// automatic count for 0 or less, and 1 if the workers cannot be started.
int set_thread_count(int n_threads) noexcept;

/// Runs `kernel` on every share that is not empty, the last on the calling thread, and waits until
/// the pool is idle, also without wavelengths. A `std::bad_alloc` in any share is thrown here, once
/// all have ended.
void run_shares(SplitRule rule, std::size_t n_wavelengths,
                const std::function<void(Share)>& kernel);

}  // namespace lumivex

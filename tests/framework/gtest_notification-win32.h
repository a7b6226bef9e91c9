// The Windows compiler's threads are the system's own, and its C++ library has no std::mutex,
// which the test framework's one cross-thread signal is built on. This gives the framework that
// signal on an atomic flag instead. Only the framework's own threads wait on it, and none of
// the project's tests starts one, so the wait spins rather than sleeps.
#pragma once

#include <atomic>

namespace testing::internal {

class Notification {
 public:
  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify() { notified_.store(true, std::memory_order_release); }
  void WaitForNotification() {
    while (!notified_.load(std::memory_order_acquire)) {
    }
  }

 private:
  std::atomic<bool> notified_{false};
};

}  // namespace testing::internal

#define GTEST_HAS_NOTIFICATION_ 1

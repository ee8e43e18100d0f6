// A bound on a step that must not hang: when the step has not finished within the bound, the
// test process reports what hung and ends with a failure, so that one hung case fails its test
// rather than stopping the whole run. The bound is generous (sanitizers, a loaded machine); it
// is no measure of speed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace tz::testing {

class Watchdog {
 public:
  explicit Watchdog(std::string what, std::chrono::seconds bound = std::chrono::seconds(120))
      : what_(std::move(what)), thread_([this, bound] { Watch(bound); }) {}
  ~Watchdog() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    finished_.notify_one();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  void Watch(std::chrono::seconds bound) {
    std::unique_lock lock(mutex_);
    if (!finished_.wait_for(lock, bound, [this] { return done_; })) {
      std::fprintf(stderr, "watchdog: \"%s\" did not finish within %lld s\n", what_.c_str(),
                   static_cast<long long>(bound.count()));
      std::_Exit(EXIT_FAILURE);
    }
  }

  std::string what_;
  std::mutex mutex_;
  std::condition_variable finished_;
  bool done_ = false;
  std::thread thread_;  // last: it starts once the members above are ready
};

}  // namespace tz::testing

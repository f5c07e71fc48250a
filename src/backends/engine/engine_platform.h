#pragma once
// The platform of the engine that chess programs drive: nobody at a keyboard, nothing on a screen,
// real time. The one key the computer's thinking listens to, Escape, is how the program driving
// it says "stop" and how a move's time limit runs out: the thinking is abandoned where it is.

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/platform.h"

namespace korvald {

// Microseconds on the machine's monotonic clock.
std::int64_t monotonic_us();
// A seed for the random stream taken from the clock, different from run to run.
std::uint32_t seed_from_clock();

class EnginePlatform : public Platform {
 public:
  EnginePlatform(Files files, std::uint32_t seed);

  // Escape once a stop was asked for or the deadline has passed, else no key.
  int poll_key() override;
  int poll_key_waiting() override { throw ProgramClosed{}; }
  void sound(int, int) override {}
  void pause_us(std::int64_t) override {}
  // The thinking tells how far it has got; `watch` hears it, on the thinking thread.
  void busy(std::uint64_t positions) override {
    if (watch_) watch_(positions);
  }
  void watch(std::function<void(std::uint64_t positions)> watch) { watch_ = std::move(watch); }

  // A new piece of thinking: no stop asked, and Escape from `deadline_us` on (0: never).
  void arm(std::int64_t deadline_us);
  // From any thread: the thinking in hand is to end at its next look at the keyboard.
  void request_stop() { stop_.store(true); }
  // From any thread: the thinking in hand, begun without a clock (pondering on the other side's
  // time), now has one: it starts no deeper level expected to end after `soft_deadline_us` and
  // ends at `deadline_us` (0: never).
  void set_deadlines(std::int64_t soft_deadline_us, std::int64_t deadline_us) {
    soft_deadline_us_.store(soft_deadline_us);
    deadline_us_.store(deadline_us);
  }
  std::int64_t soft_deadline_us() const { return soft_deadline_us_.load(); }

 protected:
  std::int64_t now_us() override { return monotonic_us(); }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<std::int64_t> deadline_us_{0};
  std::atomic<std::int64_t> soft_deadline_us_{0};
  std::function<void(std::uint64_t)> watch_;
};

}  // namespace korvald

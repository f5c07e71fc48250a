#include "backends/engine/engine_platform.h"

#include <chrono>
#include <random>

namespace korvald {

std::int64_t monotonic_us() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

std::uint32_t seed_from_clock() {
  using namespace std::chrono;
  const auto ticks = high_resolution_clock::now().time_since_epoch().count();
  std::seed_seq mix{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32),
                    std::random_device{}()};
  std::uint32_t seed = 0;
  mix.generate(&seed, &seed + 1);
  return seed;
}

EnginePlatform::EnginePlatform(Files files, std::uint32_t seed) : Platform(std::move(files), seed) {
  set_time_of_day(0);
}

int EnginePlatform::poll_key() {
  if (stop_.load()) return ESCAPE_KEY;
  const std::int64_t deadline = deadline_us_.load();
  if (deadline != 0 && monotonic_us() >= deadline) return ESCAPE_KEY;
  return NO_KEY;
}

void EnginePlatform::arm(std::int64_t deadline_us) {
  deadline_us_.store(deadline_us);
  soft_deadline_us_.store(0);
  stop_.store(false);
}

}  // namespace korvald

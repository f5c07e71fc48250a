// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "standard_chess/engine_session.h"

#include <cctype>

#include "engine/opening_book.h"
#include "platform/data_reader.h"
#include "standard_chess/command_words.h"

namespace korvald {

void LineWriter::line(std::string_view text) {
  const std::lock_guard lock(mutex_);
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

void EventQueue::push(EngineEvent event) {
  {
    const std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  // Notified after the lock is released, so the woken reader does not have to wait for the mutex
  // again.
  ready_.notify_one();
}

EngineEvent EventQueue::pop() {
  std::unique_lock lock(mutex_);
  // The condition is tested before sleeping and after each wake-up, so an event pushed earlier is
  // found and a spurious wake-up takes nothing from an empty queue.
  ready_.wait(lock, [this] { return !events_.empty(); });
  EngineEvent event = std::move(events_.front());
  events_.pop_front();
  return event;
}

EngineSession::EngineSession(Files files, LineWriter& out, EventQueue& events, std::string name)
    : files_(std::move(files)), out_(out), name_(std::move(name)), events_(events) {
  for (const EngineOption& option : ENGINE_OPTIONS) option.apply(*this, option.default_value);
  if (!platform_) restart_random_stream();
  Game loader(*platform_);
  loader.data_file_name = START_BOOK_FILE;
  try {
    load_opening_book(loader);
    carry_book(loader, start_book_);
    book_loaded_ = true;
  } catch (const DataFileError&) {
    // Without its book the engine still plays, from its search alone.
  }
  // The search's table is readied with the book, before the first "go" waits on it.
  bounds_table_ = std::make_shared<BoundsTable>();
  bounds_table_->take_pages(*platform_);
}

EngineSession::~EngineSession() {
  // Without the stop, a worker holding the result of an infinite search would never end and the
  // join would hang.
  stop();
  wait();
}

void EngineSession::restart_random_stream() {
  const std::uint32_t seed = options_.seed != 0 ? options_.seed : seed_from_clock();
  platform_ = std::make_unique<EnginePlatform>(files_, seed);
}

void EngineSession::set_seed(std::uint32_t seed) {
  stop();
  wait();
  options_.seed = seed;
  restart_random_stream();
}

void EngineSession::new_game() {
  stop();
  wait();
  // With seed 0 the stream simply runs on into the next game; with a fixed seed each game starts
  // from the same random numbers.
  if (options_.seed != 0) restart_random_stream();
}

ChessPosition EngineSession::start_position() const {
  ChessPosition position;
  State& s = position.state();
  carry_book(start_book_, s);
  s.data_file_name = START_BOOK_FILE;
  s.book_node = 1;
  s.book_active = book_loaded_ ? 1 : 0;
  return position;
}

void EngineSession::start(const ChessPosition& position, const ThinkingLimits& limits,
                          bool until_stop, LevelListener listener,
                          std::function<void(const ThinkingResult&)> done) {
  wait();
  {
    const std::lock_guard lock(stop_mutex_);
    stop_asked_ = false;
  }
  // Armed before the thread runs, so that a stop sent at once is not missed.
  platform_->arm(limits.hard_us > 0 ? monotonic_us() + limits.hard_us : 0);
  ++started_;
  ChessPosition own = position;
  if (!options_.own_book) own.state().book_active = 0;
  thread_ = std::thread([this, own, limits, until_stop, strength = playing_strength(),
                         listener = std::move(listener), done = std::move(done)]() mutable {
    ThinkingResult result;
    try {
      result = think(*platform_, own, strength, limits, listener, &bounds_table_);
    } catch (const DataFileError&) {
      // A book file missing from the installation: the game goes on without the book.
      own.state().book_active = 0;
      result = think(*platform_, own, strength, limits, listener, &bounds_table_);
    }
    if (until_stop) {
      std::unique_lock lock(stop_mutex_);
      stopped_.wait(lock, [this] { return stop_asked_; });
    }
    events_.push({EngineEvent::Kind::task, "", [this, done, result] {
                    ++finished_;
                    done(result);
                  }});
  });
}

void EngineSession::stop() {
  {
    const std::lock_guard lock(stop_mutex_);
    stop_asked_ = true;
  }
  stopped_.notify_all();
  if (platform_) platform_->request_stop();
}

void EngineSession::ponder_hit(const ThinkingLimits& limits) {
  const std::int64_t now_us = monotonic_us();
  if (platform_)
    platform_->set_deadlines(limits.soft_us > 0 ? now_us + limits.soft_us : 0,
                             limits.hard_us > 0 ? now_us + limits.hard_us : 0);
  {
    const std::lock_guard lock(stop_mutex_);
    stop_asked_ = true;
  }
  stopped_.notify_all();
}

Strength EngineSession::playing_strength() const {
  if (!options_.limit_strength) return options_.strength;
  const MeasuredStrength& nearest = nearest_strength(options_.elo);
  return {nearest.level, nearest.deeper};
}

void EngineSession::tell_strength() const {
  if (!options_.limit_strength) return;
  const Strength s = playing_strength();
  tell("UCI_Elo " + std::to_string(options_.elo) + " plays as level " + std::to_string(s.level) +
       (s.extra_half_moves > 0 ? ", Deeper " + std::to_string(s.extra_half_moves) : "") +
       ", measured at " + std::to_string(nearest_strength(options_.elo).elo));
}

void EngineSession::wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace korvald

namespace korvald {
namespace {

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::string option_values(const EngineOption& option) {
  if (option.kind == EngineOption::Kind::check)
    return std::string("true or false, default ") + (option.default_value != 0 ? "true" : "false");
  return std::to_string(option.low) + " to " + std::to_string(option.high) + ", default " +
         std::to_string(option.default_value);
}

std::optional<std::string> set_option(EngineSession& session, std::string_view name,
                                      std::string_view value) {
  for (const EngineOption& option : ENGINE_OPTIONS) {
    if (!same_name(name, option.name)) continue;
    std::optional<std::int64_t> number;
    if (option.kind == EngineOption::Kind::check) {
      if (same_name(value, "true") || value == "1") number = 1;
      if (same_name(value, "false") || value == "0") number = 0;
    } else {
      number = whole_number(value, option.low, option.high);
    }
    if (!number)
      return std::string(option.name) + " must be " +
             (option.kind == EngineOption::Kind::check
                  ? std::string("true or false")
                  : "a number from " + std::to_string(option.low) + " to " +
                        std::to_string(option.high));
    option.apply(session, static_cast<int>(*number));
    return std::nullopt;
  }
  return "no option named " + shown_input(name);
}

}  // namespace korvald

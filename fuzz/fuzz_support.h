// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// Shared pieces of the fuzz targets: the input read as a stream of choices, a private scratch
// folder for the files a target writes, and a finding that stops the run.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace korvald::fuzzing {

// The input's bytes, one choice at a time; zeros once they run out.
class Choices {
 public:
  Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  int next() { return at_ < size_ ? data_[at_++] : 0; }
  // A value from 0 to count - 1 (count at least 1).
  int below(int count) { return next() % count; }
  // A draw in [0, 1) on a 256-step scale.
  float draw() { return static_cast<float>(next()) / 256.0f; }
  bool left() const { return at_ < size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A folder of this process's own, emptied for each input.
inline std::filesystem::path fresh_scratch_dir() {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("korvald-fuzz-" + std::to_string(::getpid()));
  static const bool cleaned_at_exit = [] {
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(dir, error);
    });
    return true;
  }();
  (void)cleaned_at_exit;
  std::error_code error;
  std::filesystem::remove_all(dir, error);
  std::filesystem::create_directories(dir);
  return dir;
}

inline void write_file(const std::filesystem::path& path, std::string_view content) {
  std::ofstream(path, std::ios::binary)
      .write(content.data(), static_cast<std::streamsize>(content.size()));
}

// A fault found: say what, and stop so that the fuzzer keeps the input.
[[noreturn]] inline void finding(const char* what) {
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

}  // namespace korvald::fuzzing

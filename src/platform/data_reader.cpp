// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "platform/data_reader.h"

#include <cstdint>
#include <limits>

namespace korvald {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string limited(std::string item) {
  if (item.size() > MAX_ITEM_LENGTH) item.resize(MAX_ITEM_LENGTH);
  return item;
}

}  // namespace

std::string data_file_problem(ReadFailure failure) {
  return failure == ReadFailure::too_large ? "File too large" : "File not found";
}

std::string data_file_fault(std::string_view problem, std::string_view name, const Files& files) {
  return std::string(problem) + ": " + std::string(name) + " in " + files.data_dir().string();
}

bool DataReader::at_line_end() const {
  return pos_ < text_.size() && (text_[pos_] == '\r' || text_[pos_] == '\n');
}

// CR LF counts as one line end, but LF CR counts as two, because the CR is only looked for first.
void DataReader::skip_line_end() {
  if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
  if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
}

void DataReader::skip_blanks() {
  while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
}

void DataReader::skip_blanks_and_line_ends() {
  while (pos_ < text_.size() && (text_[pos_] == ' ' || at_line_end())) ++pos_;
}

// Takes one separator at most: after the 5 in "5,,7" the second comma stays, and next_item then
// returns an empty item.
void DataReader::skip_separator() {
  skip_blanks();
  if (pos_ < text_.size() && text_[pos_] == ',')
    ++pos_;
  else
    skip_line_end();
}

bool DataReader::at_end() const {
  for (std::size_t i = pos_; i < text_.size(); ++i)
    if (text_[i] != ' ' && text_[i] != '\r' && text_[i] != '\n') return false;
  return true;
}

std::string DataReader::quoted_item() {
  ++pos_;  // the opening quote
  const std::size_t start = pos_;
  // An unclosed quote ends with its line, so it cannot swallow the rows after it.
  while (pos_ < text_.size() && text_[pos_] != '"' && !at_line_end()) ++pos_;
  std::string item = text_.substr(start, pos_ - start);
  if (pos_ < text_.size() && text_[pos_] == '"') {
    ++pos_;
    skip_separator();
  } else {
    skip_line_end();
  }
  return limited(std::move(item));
}

std::string DataReader::unquoted_item() {
  const std::size_t start = pos_;
  while (pos_ < text_.size() && text_[pos_] != ',' && !at_line_end()) ++pos_;
  // The end moves back over trailing blanks while pos_ stays on the separator.
  std::size_t end = pos_;
  while (end > start && text_[end - 1] == ' ') --end;
  if (pos_ < text_.size() && text_[pos_] == ',')
    ++pos_;
  else
    skip_line_end();
  return limited(text_.substr(start, end - start));
}

std::optional<std::string> DataReader::next_item() {
  skip_blanks();
  // Nothing follows a final comma: "A," gives one item, not a second empty one.
  if (pos_ >= text_.size()) return std::nullopt;
  return text_[pos_] == '"' ? quoted_item() : unquoted_item();
}

std::optional<std::string> DataReader::next_string() {
  skip_blanks_and_line_ends();
  return next_item();
}

std::optional<int> DataReader::next_number() {
  // Saved before the blanks are skipped, so a failure restores those too.
  const std::size_t start = pos_;
  skip_blanks_and_line_ends();
  std::size_t i = pos_;
  bool negative = false;
  if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) negative = text_[i++] == '-';
  const std::size_t digits_start = i;
  long value = 0;
  for (; i < text_.size() && is_digit(text_[i]); ++i) {
    value = value * 10 + (text_[i] - '0');
    // 32768 itself must pass, since with a minus sign it is the lowest 16-bit value. Stopping here
    // also keeps a long row of digits from overflowing.
    if (value > 32768) break;  // too large for 16 bits whatever follows
  }
  // A number must fill its whole item: "12A" is refused and not read as 12.
  const bool ended = i == text_.size() || text_[i] == ' ' || text_[i] == ',' || text_[i] == '\r' ||
                     text_[i] == '\n';
  if (negative) value = -value;
  if (i == digits_start || !ended || value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    pos_ = start;
    return std::nullopt;
  }
  pos_ = i;
  skip_separator();
  return static_cast<int>(value);
}

}  // namespace korvald

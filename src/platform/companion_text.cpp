#include "platform/companion_text.h"

#include <algorithm>

namespace korvald {

namespace {

constexpr int WIDEST_KEY_COLUMN = 10;
constexpr int MOVE_NUMBER_WIDTH = 3;
constexpr std::size_t WHITE_MOVE_WIDTH = 10;
constexpr const char* LAST_MOVE_MARK = " <";

// Words onto lines of at most `width`; a word longer than a line (a file's path) is cut after
// its last "/" that fits, else where the line ends.
std::vector<std::string> wrapped(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  // At least 1, so that the cutting loop below takes something off the word each time and ends.
  const auto limit = static_cast<std::size_t>(std::max(width, 1));
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(i, end - i);
    i = end;
    if (!line.empty() && line.size() + 1 + word.size() <= limit) {
      line += ' ' + word;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    while (word.size() > limit) {
      // With a limit of 10, "/games/saved.txt" has its last fitting slash at index 6 and splits
      // into "/games/" and "saved.txt". A slash at index 0 does not count, as it would leave a
      // line holding nothing else.
      const std::size_t slash = word.rfind('/', limit - 1);
      const std::size_t cut = slash != std::string::npos && slash > 0 ? slash + 1 : limit;
      lines.push_back(word.substr(0, cut));
      word.erase(0, cut);
    }
    line = word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void add_wrapped(std::vector<PanelLine>& lines, const std::string& text, int columns,
                 PanelStyle style) {
  for (std::string& line : wrapped(text, columns)) lines.push_back({std::move(line), style});
}

// Keys in a column of their own, what they do beside them.
void add_keys(std::vector<PanelLine>& lines, const std::vector<CompanionKey>& keys, int columns) {
  std::size_t widest = 0;
  for (const CompanionKey& key : keys) widest = std::max(widest, key.keys.size());
  const int key_column = std::min(static_cast<int>(widest) + 1, WIDEST_KEY_COLUMN);
  for (const CompanionKey& key : keys) {
    std::string first = key.keys;
    if (static_cast<int>(first.size()) >= key_column) {
      lines.push_back({first, PanelStyle::plain, key.keys});
      first.clear();
    }
    first.resize(static_cast<std::size_t>(key_column), ' ');
    const std::vector<std::string> action = wrapped(key.action, columns - key_column);
    if (action.empty()) {
      if (!key.keys.empty() && static_cast<int>(key.keys.size()) < key_column)
        lines.push_back({key.keys, PanelStyle::plain, key.keys});
      continue;
    }
    for (std::size_t i = 0; i < action.size(); ++i)
      lines.push_back(
          {(i == 0 ? first : std::string(static_cast<std::size_t>(key_column), ' ')) + action[i],
           PanelStyle::plain, key.keys});
  }
}

std::string right_aligned(int number, int width) {
  std::string text = std::to_string(number);
  if (static_cast<int>(text.size()) < width)
    text.insert(0, static_cast<std::size_t>(width - static_cast<int>(text.size())), ' ');
  return text;
}

// One line a full move: its number, White's move and Black's; the last move marked.
std::vector<PanelLine> move_lines(const std::vector<CompanionMove>& moves) {
  std::vector<PanelLine> lines;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const CompanionMove& move = moves[i];
    const bool last = i + 1 == moves.size();
    const std::string san = move.san + (last ? LAST_MOVE_MARK : "");
    // Black's move joins the line above only if the entry before it is White's move of the same
    // number. Otherwise, as when the list starts with Black, it gets its own line with "..." in
    // White's place.
    if (move.white || lines.empty() || i == 0 || moves[i - 1].number != move.number ||
        !moves[i - 1].white) {
      std::string white = move.white ? san : "...";
      if (!move.white) white.resize(WHITE_MOVE_WIDTH, ' ');
      std::string line = right_aligned(move.number, MOVE_NUMBER_WIDTH) + ". " + white;
      if (!move.white) line += san;
      lines.push_back({line});
      continue;
    }
    std::string& line = lines.back().text;
    const std::size_t white_end =
        static_cast<std::size_t>(MOVE_NUMBER_WIDTH) + 2 + WHITE_MOVE_WIDTH;
    // Black's move starts after 3 + 2 + 10 = 15 characters, as in "  1. e4        e5 <". The test
    // keeps resize from cutting a longer line.
    if (line.size() < white_end) line.resize(white_end, ' ');
    line += san;
  }
  return lines;
}

}  // namespace

std::vector<PanelLine> panel_lines(const CompanionText& text,
                                   const std::vector<CompanionKey>& front_end_keys, int columns,
                                   int rows, const std::string& foot) {
  std::vector<PanelLine> top;
  add_wrapped(top, text.heading, columns, PanelStyle::heading);
  add_keys(top, text.keys, columns);
  for (const std::string& note : text.notes) add_wrapped(top, note, columns, PanelStyle::plain);
  if (!text.event.empty()) {
    top.push_back({});
    add_wrapped(top, text.event, columns, PanelStyle::event);
  }
  std::vector<PanelLine> moves;
  if (!text.white_clock.empty()) {
    top.push_back({});
    top.push_back({"White " + text.white_clock + "  Black " + text.black_clock});
    moves = move_lines(text.moves);
  }
  std::vector<PanelLine> bottom;
  if (!front_end_keys.empty()) {
    bottom.push_back({});
    bottom.push_back({"Window keys", PanelStyle::heading});
    add_keys(bottom, front_end_keys, columns);
  }
  std::vector<PanelLine> foot_lines;
  if (!foot.empty()) {
    foot_lines.push_back({});
    add_wrapped(foot_lines, foot, columns, PanelStyle::plain);
  }
  bottom.insert(bottom.end(), foot_lines.begin(), foot_lines.end());

  if (rows > 0) {
    const auto room = static_cast<std::size_t>(rows);
    if (top.size() + bottom.size() > room) bottom = foot_lines;
    if (top.size() + bottom.size() > room) bottom.clear();
    if (top.size() > room) top.resize(room);
    const std::size_t for_moves = room - top.size() - bottom.size();
    if (moves.size() > for_moves) {
      // The latest moves matter most; the earlier ones give way.
      moves.erase(moves.begin(), moves.end() - static_cast<std::ptrdiff_t>(for_moves));
      if (!moves.empty()) moves.front() = {"  ..."};
    }
  }
  std::vector<PanelLine> lines = std::move(top);
  lines.insert(lines.end(), moves.begin(), moves.end());
  if (rows > 0) lines.resize(static_cast<std::size_t>(rows) - bottom.size());
  lines.insert(lines.end(), bottom.begin(), bottom.end());
  return lines;
}

namespace {

// "A-H" and "1-8" stand for the keys between; "-" alone is a key.
bool is_range(const std::string& word) { return word.size() == 3 && word[1] == '-'; }

}  // namespace

std::string panel_key_at(const PanelLine& line, int column) {
  struct Word {
    std::string text;
    std::size_t at;
  };
  std::vector<Word> keys;
  for (std::size_t at = 0; at < line.keys.size();) {
    if (line.keys[at] == ' ') {
      ++at;
      continue;
    }
    std::size_t end = line.keys.find(' ', at);
    if (end == std::string::npos) end = line.keys.size();
    if (std::string word = line.keys.substr(at, end - at); !is_range(word))
      keys.push_back({std::move(word), at});
    at = end;
  }
  if (keys.size() == 1) return keys.front().text;
  // The keys stand at the start of their entry's first line, as they are written there.
  if (line.text.compare(0, line.keys.size(), line.keys) != 0 || column < 0) return {};
  const auto at = static_cast<std::size_t>(column);
  for (const Word& key : keys)
    if (at >= key.at && at < key.at + key.text.size()) return key.text;
  return {};
}

std::optional<int> panel_key_code(const std::string& key) {
  if (key == "Esc") return 27;
  if (key == "Space") return ' ';
  if (key.size() == 1 && key[0] > ' ' && key[0] < 127) return static_cast<unsigned char>(key[0]);
  return std::nullopt;
}

std::string panel_text(const CompanionText& text, const std::vector<CompanionKey>& front_end_keys) {
  std::string all;
  // No row count is given, so nothing is dropped or padded, however long the game.
  for (const PanelLine& line : panel_lines(text, front_end_keys, PANEL_COLUMNS)) {
    all += line.text;
    all += '\n';
  }
  return all;
}

}  // namespace korvald

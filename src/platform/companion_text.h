#pragma once
// What the companion beside the screen says: the keys that work at this moment, the moves so
// far, the clocks and the last thing that happened. The game builds it; each front end shows it
// in its own way beside the old screen, never on it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korvald {

// A key, or a few, and what it does now.
struct CompanionKey {
  std::string keys;
  std::string action;
  friend bool operator==(const CompanionKey&, const CompanionKey&) = default;
};

// A half-move of the game in standard algebraic notation, under its full-move number.
struct CompanionMove {
  int number = 0;
  bool white = true;
  std::string san;
  friend bool operator==(const CompanionMove&, const CompanionMove&) = default;
};

struct CompanionText {
  std::string heading;                   // the moment: "Start menu", "White to move: E2-"
  std::vector<CompanionKey> keys;        // what works at this moment
  std::vector<std::string> notes;        // a word more about it, where a newcomer needs one
  std::vector<CompanionMove> moves;      // in order; the last is the last move made
  std::string white_clock, black_clock;  // both empty while no game is on the board
  std::string event;                     // the last thing a player could have missed, or empty
  int event_number = 0;                  // counts events, so that one said twice is heard twice
  // While a person's move is asked for, a square pointed at on the board types its file and
  // rank; the board is then drawn this way up.
  bool squares_typed = false;
  bool white_at_bottom = true;
  friend bool operator==(const CompanionText&, const CompanionText&) = default;
};

// The panel's width in characters of the 8x8 font.
constexpr int PANEL_COLUMNS = 30;

enum class PanelStyle { plain, heading, event };

struct PanelLine {
  std::string text;
  PanelStyle style = PanelStyle::plain;
  std::string keys = {};  // on every line of a key's entry, its `CompanionKey::keys`
  friend bool operator==(const PanelLine&, const PanelLine&) = default;
};

// The key a click on this line at `column` presses, as the panel names it ("E", "Esc", "F1"),
// or empty: on a line of one key, that key wherever the click is; on the first line of a few,
// the one under the click. A range ("A-H") is no key of its own.
std::string panel_key_at(const PanelLine& line, int column);

// The code of a key the panel names, or nothing for a key the game never sees.
std::optional<int> panel_key_code(const std::string& key);

// The text laid out as the panel shows it, lines of at most `columns` characters: the moment and
// its keys, the event, the clocks and the moves (the last marked "<"), then the front end's own
// keys and its `foot` (a word on how it shows the panel). With `rows` above 0 it fills exactly
// that many lines, the front end's keys and foot at the bottom, the earliest moves giving way
// when there is no room for all, then the front end's keys, and last the foot.
std::vector<PanelLine> panel_lines(const CompanionText& text,
                                   const std::vector<CompanionKey>& front_end_keys, int columns,
                                   int rows = 0, const std::string& foot = {});

// All lines of the panel, each ended by a line feed.
std::string panel_text(const CompanionText& text, const std::vector<CompanionKey>& front_end_keys);

// What the platform tells the companion of the things it does beside the game.
class PlatformListener {
 public:
  virtual ~PlatformListener() = default;
  // A screenshot was saved in `folder`, or could not be.
  virtual void screenshot_taken(const std::filesystem::path& folder, bool saved) = 0;
};

}  // namespace korvald

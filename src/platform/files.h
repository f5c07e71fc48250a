#pragma once
// The data files that ship beside the program, the player's own folder for the saved game, and
// the files written for the player (captures, recordings, settings).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korvald {

// Files with a natural size (a screen, a book, a saved game, the settings) are read whole up to
// this size, far above any of them; a larger one is refused, never cut.
constexpr std::size_t MAX_READ_BYTES = std::size_t{1} << 20;

// Why a file was not read.
enum class ReadFailure { none, missing, dangling_link, not_a_file, unreadable, too_large };

struct WholeFile {
  std::optional<std::string> text;
  ReadFailure failure = ReadFailure::none;
  std::string reason;  // in words, when there is no text
};

// A regular file (or a link to one) read whole, up to MAX_READ_BYTES. A folder, a pipe or a
// device under the name is not read: a pipe would block the game and a device could be endless.
WholeFile read_whole_file(const std::filesystem::path& path);

// A file of any size handed to `take` piece by piece, in order, until it returns false; pipes are
// read too unless `regular_only`. The reason when the file could not be opened or read.
std::optional<std::string> read_in_pieces(const std::filesystem::path& path, bool regular_only,
                                          const std::function<bool(std::string_view)>& take);

// A file written for the player (a capture, a recording): created or emptied at once, every
// write and the close checked. A file that could not be written whole is removed, so no empty or
// half-written file is left behind; only a regular file the writer made or emptied is removed,
// never a device such as /dev/full.
class OutputFile {
 public:
  explicit OutputFile(std::filesystem::path path);
  // Closes the file; one that failed, or was never finished, is removed.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False once anything failed; later writes do nothing.
  bool write(std::string_view bytes);
  // Closes the file, keeping it; false, with the file removed, when any step failed.
  bool finish();
  // The first failure in words ("No space left on device"), empty while all went well.
  const std::string& failure() const { return failure_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  void fail(int error);
  void remove_partial();

  std::filesystem::path path_;
  int fd_ = -1;
  bool regular_ = false;
  std::uint64_t device_ = 0, inode_ = 0;
  std::string failure_;
};

// A whole file written for the player through OutputFile: false, with one line on stderr naming
// the file and the failure, when it could not be written.
bool write_player_file(const std::filesystem::path& path, std::string_view contents);

// The file a name stands for: the name itself, or, when it is a link (as dotfile managers make),
// the file at the end of the link. A link that leads nowhere gives the reason instead.
struct NameTarget {
  std::filesystem::path path;
  std::string failure;  // empty when `path` is the file
};
NameTarget file_behind(const std::filesystem::path& name);

// Replaces the file at `path` (the one behind a link there, the link kept) with `contents`: a new
// file is written beside it and renamed over it, so a crash or a full disk leaves the old file or
// the new one, never neither. The new file has a name of this process's own, made afresh and
// never through a link planted there, so two programs replacing one file at once each end with a
// whole file of their own in place; it keeps the old file's permissions. The failure in words,
// or nothing.
std::optional<std::string> replace_file(const std::filesystem::path& path,
                                        std::string_view contents);

// One line on standard error for the player, "korvald: " and the text, with any byte outside
// printable text shown as \xNN.
void report_to_player(std::string_view text);

// Paths from and to UTF-8 text (a command line, a message), the same on every system: a name in
// any language is neither lost nor refused.
std::filesystem::path path_from_utf8(std::string_view text);
std::string utf8_from_path(const std::filesystem::path& path);

// The folder of the player's settings: $XDG_CONFIG_HOME/korvald/ (default ~/.config/korvald/),
// on Windows %APPDATA%\korvald\, beside the saved game.
std::filesystem::path player_settings_folder();
// The player's folder and the settings file in it as the player is told of them, in the system's
// own terms: "$XDG_DATA_HOME/korvald/ (~/.local/share/korvald/)", "%APPDATA%\korvald\".
const char* player_folder_named();
const char* settings_file_named();

class Files {
 public:
  Files(std::filesystem::path data_dir, std::filesystem::path save_dir)
      : data_dir_(std::move(data_dir)), save_dir_(std::move(save_dir)) {}

  // Data in the folder data_dir_for finds beside the executable; saves in $XDG_DATA_HOME/korvald/
  // (default ~/.local/share/korvald/), on Windows in %APPDATA%\korvald\.
  static Files locate(const char* argv0);
  // The data folder of a program in program_dir: the first of program_dir, ../share/games/korvald/
  // and ../share/korvald/ that holds the data; else the first of the last two that exists, else
  // program_dir itself.
  static std::filesystem::path data_dir_for(const std::filesystem::path& program_dir);

  // A shipped data file, as read_whole_file reads it.
  WholeFile load_data(std::string_view name) const;
  // The same for a file in the player's folder.
  WholeFile load_saved(std::string_view name) const;
  // Their text alone; nothing when they could not be read whole.
  std::optional<std::string> read_data(std::string_view name) const { return load_data(name).text; }
  std::optional<std::string> read_saved(std::string_view name) const {
    return load_saved(name).text;
  }
  // Replaces a file in the player's folder (replace_file), making the folder when needed; a link
  // under the name is followed. False when it could not be written, with the reason in `failure`
  // when asked for.
  bool write_saved(std::string_view name, std::string_view contents,
                   std::string* failure = nullptr) const;

  const std::filesystem::path& data_dir() const { return data_dir_; }
  const std::filesystem::path& save_dir() const { return save_dir_; }

 private:
  std::filesystem::path data_dir_;
  std::filesystem::path save_dir_;
};

}  // namespace korvald

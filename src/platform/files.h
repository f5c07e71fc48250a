#pragma once
// The data files that ship beside the program, and the player's own folder for the saved game.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvald {

// A file is read only up to this size: far above any file the game reads.
constexpr std::size_t MAX_READ_BYTES = std::size_t{1} << 20;

class Files {
 public:
  Files(std::filesystem::path data_dir, std::filesystem::path save_dir)
      : data_dir_(std::move(data_dir)), save_dir_(std::move(save_dir)) {}

  // Data beside the executable, else in ../share/korvald/; saves in $XDG_DATA_HOME/korvald/
  // (default ~/.local/share/korvald/).
  static Files locate(const char* argv0);

  // The content of a shipped data file, up to MAX_READ_BYTES; nothing when it cannot be read
  // or is not a regular file (a folder, a pipe or a device under the name).
  std::optional<std::string> read_data(std::string_view name) const;
  // The same for a file in the player's folder.
  std::optional<std::string> read_saved(std::string_view name) const;
  // Writes a new file beside the old one and renames it over it, so a crash or a full disk
  // leaves the old file or the new one, never neither; the new file is made afresh, never
  // through a link. False when it could not be written.
  bool write_saved(std::string_view name, std::string_view contents) const;

  const std::filesystem::path& data_dir() const { return data_dir_; }
  const std::filesystem::path& save_dir() const { return save_dir_; }

 private:
  std::filesystem::path data_dir_;
  std::filesystem::path save_dir_;
};

}  // namespace korvald

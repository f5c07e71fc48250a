#pragma once
// The data files that ship beside the program, and the player's own folder for the saved game.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvald {

class Files {
 public:
  Files(std::filesystem::path data_dir, std::filesystem::path save_dir)
      : data_dir_(std::move(data_dir)), save_dir_(std::move(save_dir)) {}

  // Data beside the executable, else in ../share/korvald/; saves in $XDG_DATA_HOME/korvald/
  // (default ~/.local/share/korvald/).
  static Files locate(const char* argv0);

  // The whole content of a shipped data file, or nothing when it cannot be read.
  std::optional<std::string> read_data(std::string_view name) const;
  // The whole content of a file in the player's folder, or nothing.
  std::optional<std::string> read_saved(std::string_view name) const;
  // Writes a new file beside the old one and renames it over it, so a crash or a full disk
  // leaves the old file or the new one, never neither. False when it could not be written.
  bool write_saved(std::string_view name, std::string_view contents) const;

  const std::filesystem::path& data_dir() const { return data_dir_; }
  const std::filesystem::path& save_dir() const { return save_dir_; }

 private:
  std::filesystem::path data_dir_;
  std::filesystem::path save_dir_;
};

}  // namespace korvald

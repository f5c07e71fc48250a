#include "platform/files.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace korvald {
namespace fs = std::filesystem;

namespace {

// Only plain file names are used: nothing may reach outside the folder.
bool plain_name(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

std::optional<std::string> read_whole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return content.str();
}

fs::path executable_dir(const char* argv0) {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) self = fs::absolute(argv0 ? argv0 : ".", error);
  return self.parent_path();
}

fs::path player_dir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return fs::path(xdg) / "korvald";
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : ".") / ".local" / "share" / "korvald";
}

}  // namespace

Files Files::locate(const char* argv0) {
  const fs::path beside = executable_dir(argv0);
  fs::path data = beside;
  std::error_code error;
  if (!fs::exists(beside / "KORVALD.SC1", error)) {
    const fs::path shared = beside / ".." / "share" / "korvald";
    if (fs::exists(shared / "KORVALD.SC1", error)) data = shared.lexically_normal();
  }
  return Files(data, player_dir());
}

std::optional<std::string> Files::read_data(std::string_view name) const {
  if (!plain_name(name)) return std::nullopt;
  return read_whole(data_dir_ / name);
}

std::optional<std::string> Files::read_saved(std::string_view name) const {
  if (!plain_name(name)) return std::nullopt;
  return read_whole(save_dir_ / name);
}

bool Files::write_saved(std::string_view name, std::string_view contents) const {
  if (!plain_name(name)) return false;
  std::error_code error;
  fs::create_directories(save_dir_, error);
  const fs::path target = save_dir_ / name;
  fs::path temporary = target;
  temporary += ".new";
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  if (!out) return false;
  bool written = std::fwrite(contents.data(), 1, contents.size(), out) == contents.size();
  written = std::fflush(out) == 0 && written;
  written = ::fsync(fileno(out)) == 0 && written;
  written = std::fclose(out) == 0 && written;
  if (written) fs::rename(temporary, target, error);
  if (!written || error) {
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace korvald

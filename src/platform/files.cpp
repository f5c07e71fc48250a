#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace korvald {
namespace fs = std::filesystem;

namespace {

// Only plain file names are used: nothing may reach outside the folder.
bool plain_name(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

// Reads what is left of an open file, up to the cap; nothing on a read error.
std::optional<std::string> read_up_to_cap(int fd) {
  std::string text;
  char buffer[16384];
  while (text.size() < MAX_READ_BYTES) {
    const std::size_t wanted = std::min(sizeof buffer, MAX_READ_BYTES - text.size());
    const ssize_t n = ::read(fd, buffer, wanted);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// Only a regular file is read (a pipe would block the game, a device could be endless), and
// only up to the cap. Opening without blocking lets a pipe be refused instead of waited on.
std::optional<std::string> read_whole(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> text;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) text = read_up_to_cap(fd);
  ::close(fd);
  return text;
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

namespace {

bool write_all(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t n = ::write(fd, contents.data(), contents.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    contents.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The rename is made lasting by flushing the folder that holds the name.
void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool Files::write_saved(std::string_view name, std::string_view contents) const {
  if (!plain_name(name)) return false;
  std::error_code error;
  fs::create_directories(save_dir_, error);
  const fs::path target = save_dir_ / name;
  fs::path temporary = target;
  temporary += ".new";
  // A leftover of a crash, or anything planted under the name, goes first; the new file is then
  // made afresh and never through a link, so nothing outside the save can be overwritten.
  ::unlink(temporary.c_str());
  const int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool written = write_all(fd, contents);
  written = ::fsync(fd) == 0 && written;
  written = ::close(fd) == 0 && written;
  if (written) fs::rename(temporary, target, error);
  if (!written || error) {
    ::unlink(temporary.c_str());
    return false;
  }
  sync_folder(save_dir_);
  return true;
}

}  // namespace korvald

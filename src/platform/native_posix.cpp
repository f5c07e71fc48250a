// The file services and the program's surroundings on Linux and other POSIX systems (the page's
// build included): plain system calls.
#ifndef _WIN32

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/local_time.h"
#include "platform/native_files.h"

namespace korvald::native {
namespace fs = std::filesystem;

namespace {

// A signal can interrupt an open that waits, so EINTR means trying again and not failure. The mode
// counts only when a file is created.
int open_retrying(const fs::path& path, int flags, mode_t mode = 0) {
  for (;;) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

}  // namespace

int open_for_reading(const fs::path& path, bool wait_for_pipes) {
  // With O_NONBLOCK a pipe that has no writer opens at once.
  return open_retrying(path, O_RDONLY | (wait_for_pipes ? 0 : O_NONBLOCK));
}

int open_for_writing(const fs::path& path) {
  // The process's umask is taken off 0644, and a file that already exists keeps its own
  // permissions.
  return open_retrying(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
}

int create_new(const fs::path& path) {
  // O_EXCL makes the open fail with EEXIST when the name is taken, even by a link to nothing.
  return open_retrying(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
}

std::int64_t read_some(int fd, char* buffer, std::size_t size) {
  for (;;) {
    // Fewer bytes than asked for is no error and does not mean the end; only 0 does.
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

std::int64_t write_some(int fd, const char* bytes, std::size_t size) {
  for (;;) {
    // May accept only part of the bytes, so the caller must go on with the rest.
    const ssize_t n = ::write(fd, bytes, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

// Not repeated after EINTR: Linux has released the descriptor by then, and a second close could
// hit a file opened since.
int close_file(int fd) { return ::close(fd); }

int flush_to_disk(int fd) { return ::fsync(fd); }

void flush_folder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::optional<FileId> regular_file_id(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  // Inode numbers are unique only within one file system, so the device belongs to the identity.
  return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::optional<FileId> regular_file_id_of_name(const fs::path& path) {
  struct stat info {};
  // lstat describes a link itself, which is not a regular file, so a link to this very file gives
  // nothing.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

int copy_permissions(const fs::path& from, int fd) {
  struct stat old {};
  if (::lstat(from.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return 0;
  // The mask drops the file type and keeps the permission bits: 0100600 becomes 0600.
  return ::fchmod(fd, old.st_mode & 07777);
}

int rename_over(const fs::path& from, const fs::path& to) {
  // Both names must lie on one file system; otherwise the call fails with EXDEV.
  return ::rename(from.c_str(), to.c_str());
}

int remove_name(const fs::path& path) { return ::unlink(path.c_str()); }

std::int64_t process_number() { return ::getpid(); }

bool process_running(std::int64_t number) {
  if (number <= 0 || number != static_cast<pid_t>(number)) return false;
  // Another user's program answers "not permitted", and is running all the same.
  return ::kill(static_cast<pid_t>(number), 0) == 0 || errno == EPERM;
}

fs::path executable_path() {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : self;
}

namespace {

std::string home() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : ".";
}

// "$HOME/Pictures" and the like, as the desktop's folder list writes them.
fs::path expand_home(std::string value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  if (value.starts_with("$HOME")) value = home() + value.substr(5);
  return value;
}

}  // namespace

fs::path user_data_folder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return xdg;
  return fs::path(home()) / ".local" / "share";
}

fs::path user_config_folder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') return xdg;
  return fs::path(home()) / ".config";
}

// XDG_PICTURES_DIR, from the environment or from the desktop's list of the user's folders.
std::optional<fs::path> pictures_folder() {
  if (const char* named = std::getenv("XDG_PICTURES_DIR"); named && *named == '/') return named;
  std::ifstream list(user_config_folder() / "user-dirs.dirs");
  for (std::string line; std::getline(list, line);) {
    const std::string key = "XDG_PICTURES_DIR=";
    if (line.starts_with(key)) return expand_home(line.substr(key.size()));
  }
  return std::nullopt;
}

}  // namespace korvald::native

namespace korvald {

std::vector<std::string> program_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

// Bytes arrive as they were sent on POSIX systems: there is nothing to change.
void read_standard_input_as_bytes() {}

const char* player_folder_named() { return "$XDG_DATA_HOME/korvald/\n(~/.local/share/korvald/)"; }

const char* settings_file_named() {
  return "$XDG_CONFIG_HOME/korvald/korvald.cfg (~/.config/korvald/korvald.cfg)";
}

// A program started from a terminal has it as its standard streams already.
void answer_in_console() {}

std::optional<std::tm> local_time_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return std::nullopt;
  return local;
}

}  // namespace korvald

#endif  // !_WIN32

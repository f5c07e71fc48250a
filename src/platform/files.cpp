/*
 * Reads files whole or in pieces, writes them directly or through a renamed temporary, and finds
 * the game's folders. Failures come back as values with a reason in words, taken from errno right
 * after the call that failed. An OutputFile opens in its constructor, remembers its first failure,
 * and keeps its file only if finish() succeeds. Files joins checked names to its two folders and
 * hands the paths to the general functions.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

namespace korvald {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t PIECE_BYTES = 1 << 16;

// Only plain file names are used: nothing may reach outside the folder.
bool plain_name(std::string_view name) {
  // An empty name, "." and ".." hold no slash but would still lead to a folder, so they are
  // refused by themselves.
  return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

WholeFile failed(ReadFailure failure, std::string reason) {
  return {std::nullopt, failure, std::move(reason)};
}

std::string error_text(int error) { return std::strerror(error); }

// A name that leads nowhere: nothing there, or a link to nothing.
WholeFile missing(const fs::path& path) {
  // Opening fails with ENOENT both for an absent name and for a link with an absent target; lstat
  // looks at the link itself and tells the two apart.
  struct stat link {};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
    return failed(ReadFailure::dangling_link, "a link to a file that does not exist");
  return failed(ReadFailure::missing, "no such file");
}

// Reads what is left of an open file; one byte past the cap tells that the file is too large.
WholeFile read_open_file(int fd) {
  std::string text;
  char buffer[16384];
  while (text.size() <= MAX_READ_BYTES) {
    // The last request shrinks to what is left of the cap plus one byte. After exactly 1,048,576
    // bytes it asks for one more: getting 0 means the file just fits, getting 1 ends the loop as
    // too large.
    const std::size_t wanted = std::min(sizeof buffer, MAX_READ_BYTES + 1 - text.size());
    const ssize_t n = ::read(fd, buffer, wanted);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(ReadFailure::unreadable, error_text(errno));
    if (n == 0) return {std::move(text), ReadFailure::none, {}};
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return failed(ReadFailure::too_large, "larger than " + std::to_string(MAX_READ_BYTES >> 20) +
                                            " MiB, far more than such a file holds");
}

// Opening without blocking lets a pipe be refused instead of waited on.
int open_for_reading(const fs::path& path, bool wait_for_pipes) {
  // O_CLOEXEC keeps the descriptor from programs started later, and O_NOCTTY keeps a terminal
  // opened by name from becoming the controlling one.
  const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | (wait_for_pipes ? 0 : O_NONBLOCK);
  for (;;) {
    const int fd = ::open(path.c_str(), flags);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

bool regular_file(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

WholeFile read_whole_file(const fs::path& path) {
  const int fd = open_for_reading(path, false);
  if (fd < 0)
    return errno == ENOENT ? missing(path) : failed(ReadFailure::unreadable, error_text(errno));
  // The type is checked on the open descriptor, so the file checked is the file read even if the
  // name changes meanwhile.
  WholeFile file =
      regular_file(fd) ? read_open_file(fd) : failed(ReadFailure::not_a_file, "not a regular file");
  ::close(fd);
  return file;
}

// The view given to `take` points into a buffer that the next read overwrites, so `take` must copy
// whatever it wants to keep. Stopping early by returning false counts as success, just like
// reaching the end.
std::optional<std::string> read_in_pieces(const fs::path& path, bool regular_only,
                                          const std::function<bool(std::string_view)>& take) {
  // Closes the descriptor on each way out, also when `take` throws.
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) ::close(fd);
    }
  } file{open_for_reading(path, !regular_only)};
  if (file.fd < 0) return error_text(errno);
  if (regular_only && !regular_file(file.fd)) return "not a regular file";
  std::string buffer(PIECE_BYTES, '\0');
  for (;;) {
    const ssize_t n = ::read(file.fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return error_text(errno);
    if (n == 0 || !take(std::string_view(buffer.data(), static_cast<std::size_t>(n))))
      return std::nullopt;
  }
}

// ---- Writing --------------------------------------------------------------------------------

namespace {

bool write_all(int fd, std::string_view contents) {
  // One write may accept only part of the bytes; the loop goes on with the rest.
  while (!contents.empty()) {
    const ssize_t n = ::write(fd, contents.data(), contents.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // A write that takes nothing sets no errno and would repeat forever, so it is turned into an
    // I/O error.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    contents.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The rename is made lasting by flushing the folder that holds the name.
void sync_folder(const fs::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder. Failures are
  // ignored, as the rename has already happened.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

OutputFile::OutputFile(fs::path path) : path_(std::move(path)) {
  // An existing file loses its contents here, before the first write.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd_ < 0) {
    failure_ = error_text(errno);
    return;
  }
  struct stat info {};
  // Device and inode are kept to recognise the file again in remove_partial. For anything but a
  // regular file regular_ stays false, and nothing is removed.
  if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
    regular_ = true;
    device_ = info.st_dev;
    inode_ = info.st_ino;
  }
}

OutputFile::~OutputFile() {
  // finish() leaves fd_ at -1, so reaching the lines below means that it was never called.
  if (fd_ < 0) return;
  ::close(fd_);
  remove_partial();
}

bool OutputFile::write(std::string_view bytes) {
  if (!failure_.empty()) return false;
  if (!write_all(fd_, bytes)) fail(errno);
  return failure_.empty();
}

bool OutputFile::finish() {
  if (fd_ >= 0) {
    // fd_ is cleared before the result of the close is known, so the destructor cannot close the
    // same number again.
    const int fd = std::exchange(fd_, -1);
    // Some file systems report a failed write only at the close. An earlier failure keeps its
    // place, as it is the cause.
    if (::close(fd) != 0 && failure_.empty()) failure_ = error_text(errno);
  }
  if (!failure_.empty()) remove_partial();
  return failure_.empty();
}

void OutputFile::fail(int error) {
  if (failure_.empty()) failure_ = error_text(error);
}

// Removes the name only while it still names the very file this writer made or emptied.
void OutputFile::remove_partial() {
  if (!regular_) return;
  regular_ = false;
  struct stat info {};
  if (::lstat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == device_ &&
      info.st_ino == inode_)
    ::unlink(path_.c_str());
}

bool write_player_file(const fs::path& path, std::string_view contents) {
  OutputFile file(path);
  // The result can be dropped: finish() returns false after a failed write too.
  file.write(contents);
  if (file.finish()) return true;
  std::fprintf(stderr, "korvald: cannot write %s: %s\n", path.c_str(), file.failure().c_str());
  return false;
}

std::optional<std::string> replace_file(const fs::path& path, std::string_view contents) {
  // The temporary stands in the same folder, since a rename works only within one file system.
  fs::path temporary = path;
  temporary += ".new";
  // The old file's permissions carry over: a settings file kept private stays private.
  struct stat old {};
  const bool keep_mode = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  // A leftover of a crash, or anything planted under the name, goes first; the new file is then
  // made afresh and never through a link, so nothing outside the file can be overwritten.
  ::unlink(temporary.c_str());
  const int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return error_text(errno);
  std::optional<std::string> failure;
  // The order matters: contents, permissions and flush all come before the rename, so the name
  // does not move to data that may not be on the disk. The first step to fail skips the others and
  // leaves its errno for the message.
  if (!write_all(fd, contents) || (keep_mode && ::fchmod(fd, old.st_mode & 07777) != 0) ||
      ::fsync(fd) != 0)
    failure = error_text(errno);
  if (::close(fd) != 0 && !failure) failure = error_text(errno);
  if (!failure && ::rename(temporary.c_str(), path.c_str()) != 0) failure = error_text(errno);
  if (failure) {
    ::unlink(temporary.c_str());
    return failure;
  }
  sync_folder(path.parent_path());
  return std::nullopt;
}

// ---- The game's folders ---------------------------------------------------------------------

namespace {

fs::path executable_dir(const char* argv0) {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  // Without an argv0 the absolute form of "." is used, whose parent is the current folder.
  if (error) self = fs::absolute(argv0 ? argv0 : ".", error);
  return self.parent_path();
}

fs::path player_dir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is passed over, since it would move with the current folder.
  if (xdg && *xdg == '/') return fs::path(xdg) / "korvald";
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : ".") / ".local" / "share" / "korvald";
}

}  // namespace

Files Files::locate(const char* argv0) {
  const fs::path beside = executable_dir(argv0);
  fs::path data = beside;
  std::error_code error;
  // This one file marks the data folder. When neither place has it, the folder beside the program
  // is kept and the failure shows when a file is loaded.
  if (!fs::exists(beside / "KORVALD.SC1", error)) {
    const fs::path shared = beside / ".." / "share" / "korvald";
    if (fs::exists(shared / "KORVALD.SC1", error)) data = shared.lexically_normal();
  }
  return Files(data, player_dir());
}

WholeFile Files::load_data(std::string_view name) const {
  if (!plain_name(name)) return failed(ReadFailure::missing, "not a plain file name");
  return read_whole_file(data_dir_ / name);
}

WholeFile Files::load_saved(std::string_view name) const {
  if (!plain_name(name)) return failed(ReadFailure::missing, "not a plain file name");
  return read_whole_file(save_dir_ / name);
}

bool Files::write_saved(std::string_view name, std::string_view contents) const {
  if (!plain_name(name)) return false;
  std::error_code error;
  // An error is not looked at here, because replace_file reports failure when it cannot create its
  // temporary in the folder.
  fs::create_directories(save_dir_, error);
  return !replace_file(save_dir_ / name, contents);
}

}  // namespace korvald

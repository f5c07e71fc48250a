#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <system_error>
#include <utility>

#include "platform/native_files.h"
#include "platform/printable_text.h"

namespace korvald {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t PIECE_BYTES = 1 << 16;

// Only plain file names are used: nothing may reach outside the folder. A backslash separates
// folders on Windows and a colon names a drive there; neither is in any of the game's names.
bool plain_name(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\:") == std::string_view::npos && name != "." &&
         name != "..";
}

WholeFile failed(ReadFailure failure, std::string reason) {
  return {std::nullopt, failure, std::move(reason)};
}

std::string error_text(int error) { return std::strerror(error); }

// A name that leads nowhere: nothing there, or a link to nothing.
WholeFile missing(const fs::path& path) {
  std::error_code error;
  if (fs::symlink_status(path, error).type() == fs::file_type::symlink)
    return failed(ReadFailure::dangling_link, "a link to nothing");
  return failed(ReadFailure::missing, "no such file");
}

// Reads what is left of an open file; one byte past the cap tells that the file is too large.
WholeFile read_open_file(int fd) {
  std::string text;
  char buffer[16384];
  while (text.size() <= MAX_READ_BYTES) {
    const std::size_t wanted = std::min(sizeof buffer, MAX_READ_BYTES + 1 - text.size());
    const std::int64_t n = native::read_some(fd, buffer, wanted);
    if (n < 0) return failed(ReadFailure::unreadable, error_text(errno));
    if (n == 0) return {std::move(text), ReadFailure::none, {}};
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return failed(ReadFailure::too_large, "larger than " + std::to_string(MAX_READ_BYTES >> 20) +
                                            " MiB, far more than such a file holds");
}

bool regular_file(int fd) { return native::regular_file_id(fd).has_value(); }

// What stands under a name that is no regular file, in words a player knows.
std::string what_stands_at(const fs::path& path) {
  std::error_code error;
  const bool link = fs::symlink_status(path, error).type() == fs::file_type::symlink;
  std::string kind;
  switch (fs::status(path, error).type()) {
    case fs::file_type::directory:
      kind = "a folder";
      break;
    case fs::file_type::fifo:
      kind = "a named pipe";
      break;
    case fs::file_type::character:
    case fs::file_type::block:
      kind = "a device";
      break;
    case fs::file_type::socket:
      kind = "a socket";
      break;
    default:
      return "not a regular file";
  }
  return (link ? "a link to " : "") + kind;
}

}  // namespace

WholeFile read_whole_file(const fs::path& path) {
  // Opening without blocking lets a pipe be refused instead of waited on.
  const int fd = native::open_for_reading(path, false);
  if (fd < 0)
    return errno == ENOENT ? missing(path) : failed(ReadFailure::unreadable, error_text(errno));
  WholeFile file =
      regular_file(fd) ? read_open_file(fd) : failed(ReadFailure::not_a_file, what_stands_at(path));
  native::close_file(fd);
  return file;
}

std::optional<std::string> read_in_pieces(const fs::path& path, bool regular_only,
                                          const std::function<bool(std::string_view)>& take) {
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) native::close_file(fd);
    }
  } file{native::open_for_reading(path, !regular_only)};
  if (file.fd < 0) return error_text(errno);
  if (regular_only && !regular_file(file.fd)) return "not a regular file";
  std::string buffer(PIECE_BYTES, '\0');
  for (;;) {
    const std::int64_t n = native::read_some(file.fd, buffer.data(), buffer.size());
    if (n < 0) return error_text(errno);
    if (n == 0 || !take(std::string_view(buffer.data(), static_cast<std::size_t>(n))))
      return std::nullopt;
  }
}

// ---- Writing --------------------------------------------------------------------------------

namespace {

bool write_all(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const std::int64_t n = native::write_some(fd, contents.data(), contents.size());
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    contents.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

OutputFile::OutputFile(fs::path path) : path_(std::move(path)) {
  fd_ = native::open_for_writing(path_);
  if (fd_ < 0) {
    failure_ = error_text(errno);
    return;
  }
  if (const std::optional<native::FileId> made = native::regular_file_id(fd_)) {
    regular_ = true;
    device_ = made->device;
    inode_ = made->number;
  }
}

OutputFile::~OutputFile() {
  if (fd_ < 0) return;
  native::close_file(fd_);
  remove_partial();
}

bool OutputFile::write(std::string_view bytes) {
  if (!failure_.empty()) return false;
  if (!write_all(fd_, bytes)) fail(errno);
  return failure_.empty();
}

bool OutputFile::finish() {
  if (fd_ >= 0) {
    const int fd = std::exchange(fd_, -1);
    if (native::close_file(fd) != 0 && failure_.empty()) failure_ = error_text(errno);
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
  if (native::regular_file_id_of_name(path_) == native::FileId{device_, inode_})
    native::remove_name(path_);
}

bool write_player_file(const fs::path& path, std::string_view contents) {
  OutputFile file(path);
  file.write(contents);
  if (file.finish()) return true;
  report_to_player("cannot write " + utf8_from_path(path) + ": " + file.failure());
  return false;
}

NameTarget file_behind(const fs::path& name) {
  std::error_code error;
  if (fs::symlink_status(name, error).type() != fs::file_type::symlink) return {name, {}};
  fs::path target = fs::canonical(name, error);
  if (!error) return {std::move(target), {}};
  if (error == std::errc::no_such_file_or_directory) return {name, "a link to nothing"};
  return {name, error.message()};
}

namespace {

constexpr std::string_view TEMPORARY_MARK = ".new-";

// This process's own name for the new file beside `target`: the number no other running program
// has. Another writer's new file is never touched, so two of them never undo each other.
fs::path own_temporary(const fs::path& target) {
  fs::path temporary = target;
  temporary += std::string(TEMPORARY_MARK) + std::to_string(native::process_number());
  return temporary;
}

// New files left beside `target` by writers that are gone (a crash, a kill) are removed; those
// of a program still running are its own business.
void remove_leftovers(const fs::path& target) {
  const std::string prefix = utf8_from_path(target.filename()) + std::string(TEMPORARY_MARK);
  std::error_code error;
  fs::directory_iterator entries(target.parent_path().empty() ? "." : target.parent_path(), error);
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const std::string name = utf8_from_path(entries->path().filename());
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view number = std::string_view(name).substr(prefix.size());
    if (number.find_first_not_of("0123456789") != std::string_view::npos || number.size() > 18)
      continue;
    if (!native::process_running(std::stoll(std::string(number))))
      native::remove_name(entries->path());
  }
}

}  // namespace

std::optional<std::string> replace_file(const fs::path& path, std::string_view contents) {
  const NameTarget target = file_behind(path);
  if (!target.failure.empty()) return target.failure;
  remove_leftovers(target.path);
  const fs::path temporary = own_temporary(target.path);
  // A leftover under this process's own name (an earlier program that had its number), or
  // anything planted there, goes first; the new file is then made afresh and never through a
  // link, so nothing outside the file can be overwritten.
  native::remove_name(temporary);
  const int fd = native::create_new(temporary);
  if (fd < 0) return error_text(errno);
  std::optional<std::string> failure;
  // The old file's permissions carry over: a settings file kept private stays private.
  if (!write_all(fd, contents) || native::copy_permissions(target.path, fd) != 0 ||
      native::flush_to_disk(fd) != 0)
    failure = error_text(errno);
  if (native::close_file(fd) != 0 && !failure) failure = error_text(errno);
  if (!failure && native::rename_over(temporary, target.path) != 0) failure = error_text(errno);
  if (failure) {
    native::remove_name(temporary);
    return failure;
  }
  // The rename is made lasting by flushing the folder that holds the name.
  native::flush_folder(target.path.parent_path());
  return std::nullopt;
}

void report_to_player(std::string_view text) {
  std::fprintf(stderr, "korvald: %s\n", printable_text(text).c_str());
}

fs::path path_from_utf8(std::string_view text) {
  return fs::path(std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string utf8_from_path(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// ---- The game's folders ---------------------------------------------------------------------

namespace {

fs::path executable_dir(const char* argv0) {
  std::error_code error;
  fs::path self = native::executable_path();
  if (self.empty()) self = fs::absolute(argv0 ? argv0 : ".", error);
  return self.parent_path();
}

fs::path player_dir() { return native::user_data_folder() / "korvald"; }

}  // namespace

fs::path player_settings_folder() { return native::user_config_folder() / "korvald"; }
fs::path Files::data_dir_for(const fs::path& program_dir) {
  // Beside the program (a build, an unpacked copy), then where an install puts the data relative
  // to the program: share/games/korvald beside games/, as a distribution's package lays it out,
  // or share/korvald beside bin/. Nothing absolute, so an installed tree can be moved whole.
  const fs::path candidates[] = {program_dir, program_dir / ".." / "share" / "games" / "korvald",
                                 program_dir / ".." / "share" / "korvald"};
  std::error_code error;
  for (const fs::path& folder : candidates)
    if (fs::exists(folder / "KORVALD.SC1", error)) return folder.lexically_normal();
  // A data folder that lost files: the fault is then reported in that folder, not beside the
  // program, where nobody would look for the data of an install.
  for (const fs::path& folder : std::span(candidates).subspan(1))
    if (fs::is_directory(folder, error)) return folder.lexically_normal();
  return program_dir;
}

Files Files::locate(const char* argv0) {
  return Files(data_dir_for(executable_dir(argv0)), player_dir());
}

WholeFile Files::load_data(std::string_view name) const {
  if (!plain_name(name)) return failed(ReadFailure::missing, "not a plain file name");
  return read_whole_file(data_dir_ / name);
}

WholeFile Files::load_saved(std::string_view name) const {
  if (!plain_name(name)) return failed(ReadFailure::missing, "not a plain file name");
  return read_whole_file(save_dir_ / name);
}

bool Files::write_saved(std::string_view name, std::string_view contents,
                        std::string* failure) const {
  std::optional<std::string> reason;
  if (!plain_name(name)) {
    reason = "not a plain file name";
  } else {
    std::error_code error;
    fs::create_directories(save_dir_, error);
    reason = replace_file(save_dir_ / name, contents);
  }
  if (reason && failure) *failure = *reason;
  return !reason;
}

}  // namespace korvald

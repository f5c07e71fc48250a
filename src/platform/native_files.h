#pragma once
// What the file services (files.cpp) ask of the operating system, one implementation for each:
// native_posix.cpp and native_windows.cpp. Files are the C library's descriptors on both; every
// call that fails returns -1 (or nothing) with errno set, so files.cpp words failures one way.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace korvald::native {

// For reading. A pipe is waited on only with `wait_for_pipes`: without it the open cannot block.
int open_for_reading(const std::filesystem::path& path, bool wait_for_pipes);
// For writing, created or emptied.
int open_for_writing(const std::filesystem::path& path);
// A new file for writing, refused when anything at all stands under the name, a link included:
// nothing is ever written through a link.
int create_new(const std::filesystem::path& path);

// Up to `size` bytes; 0 at the end of the file.
std::int64_t read_some(int fd, char* buffer, std::size_t size);
std::int64_t write_some(int fd, const char* bytes, std::size_t size);
int close_file(int fd);
// Everything written has reached the disk.
int flush_to_disk(int fd);
// The folder's entries (a rename in it) have reached the disk, where the system allows it.
void flush_folder(const std::filesystem::path& folder);

// Which regular file this is, to tell later whether a name still leads to it.
struct FileId {
  std::uint64_t device = 0, number = 0;
  bool operator==(const FileId&) const = default;
};
// Nothing when the descriptor is not a regular file (a folder, a pipe, a device).
std::optional<FileId> regular_file_id(int fd);
// The same for a name; a link is not followed, and is no regular file.
std::optional<FileId> regular_file_id_of_name(const std::filesystem::path& path);

// The permissions of the regular file at `from` (not followed through a link) given to `fd`;
// 0 when there is no such file to copy them from.
int copy_permissions(const std::filesystem::path& from, int fd);
// The name `from` takes the place of `to`, replacing the file there in one step.
int rename_over(const std::filesystem::path& from, const std::filesystem::path& to);
int remove_name(const std::filesystem::path& path);

// This program's number among the running ones, and whether a program of that number runs now.
std::int64_t process_number();
bool process_running(std::int64_t number);

// The running program's own file; empty when the system cannot tell.
std::filesystem::path executable_path();
// The folder where programs keep their users' files: the player's folder is made inside it.
std::filesystem::path user_data_folder();
// The folder where programs keep their users' settings; on Windows the same as the one above.
std::filesystem::path user_config_folder();
// The user's own pictures folder, as the desktop names it; nothing when it names none.
std::optional<std::filesystem::path> pictures_folder();

}  // namespace korvald::native

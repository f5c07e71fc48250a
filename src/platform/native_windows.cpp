// The file services and the program's surroundings on Windows. Names are handed to the system
// as UTF-16, so a folder in any language works; files are opened through the system's own calls
// (folders can be looked at, links are never written through, other programs may still read)
// and then given to the C library as descriptors in binary mode: no byte is ever rewritten.
#ifdef _WIN32

#define NOMINMAX  // std::min, not the macro
#include <windows.h>
// Only after windows.h:
#include <fcntl.h>
#include <io.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/local_time.h"
#include "platform/native_files.h"

namespace korvald::native {
namespace fs = std::filesystem;

namespace {

// The system's reason as the C library's error number, for the files' messages.
int error_number(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
      return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EIO;
  }
}

int failed_with_last_error() {
  errno = error_number(GetLastError());
  return -1;
}

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int open_handle(const fs::path& path, DWORD access, DWORD disposition, DWORD flags, int mode) {
  const HANDLE handle =
      CreateFileW(path.c_str(), access, SHARE_ALL, nullptr, disposition, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return failed_with_last_error();
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), mode | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    errno = EMFILE;
  }
  return fd;
}

std::optional<FileId> regular_file_id(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
    return std::nullopt;
  return FileId{info.dwVolumeSerialNumber,
                (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

std::string utf8_from_wide(const wchar_t* wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  text.pop_back();  // the terminating zero
  return text;
}

}  // namespace

// A folder opens too (it is then refused as no regular file, as on Linux); a pipe's name does not
// block here, so there is nothing to wait for.
int open_for_reading(const fs::path& path, bool) {
  return open_handle(path, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, _O_RDONLY);
}

int open_for_writing(const fs::path& path) {
  return open_handle(path, GENERIC_WRITE, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, _O_WRONLY);
}

// CREATE_NEW refuses any name that exists, a link (even to nothing) included.
int create_new(const fs::path& path) {
  return open_handle(path, GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, _O_WRONLY);
}

std::int64_t read_some(int fd, char* buffer, std::size_t size) {
  return _read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

std::int64_t write_some(int fd, const char* bytes, std::size_t size) {
  return _write(fd, bytes, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

int close_file(int fd) { return _close(fd); }

int flush_to_disk(int fd) { return _commit(fd); }

// A folder cannot be flushed on Windows; rename_over writes its change through instead.
void flush_folder(const fs::path&) {}

std::optional<FileId> regular_file_id(int fd) {
  const intptr_t handle = _get_osfhandle(fd);
  if (handle == -1) return std::nullopt;
  return regular_file_id(reinterpret_cast<HANDLE>(handle));
}

std::optional<FileId> regular_file_id_of_name(const fs::path& path) {
  const HANDLE handle =
      CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<FileId> id = regular_file_id(handle);
  CloseHandle(handle);
  return id;
}

// Windows files carry no POSIX permissions; a read-only file cannot be replaced at all.
int copy_permissions(const fs::path&, int) { return 0; }

int rename_over(const fs::path& from, const fs::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return 0;
  return failed_with_last_error();
}

int remove_name(const fs::path& path) {
  return DeleteFileW(path.c_str()) ? 0 : failed_with_last_error();
}

std::int64_t process_number() { return static_cast<std::int64_t>(GetCurrentProcessId()); }

bool process_running(std::int64_t number) {
  if (number <= 0 || number > 0xffffffffLL) return false;
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(number));
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

fs::path executable_path() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (size == 0) return {};
    if (size < name.size()) {
      name.resize(size);
      return name;
    }
    if (name.size() >= 32768) return {};  // longer than any path Windows allows
    name.resize(name.size() * 2);
  }
}

// Each user's roaming application data (%APPDATA%), where Windows programs keep what their
// users made; a saved game and settings are small and follow the user from machine to machine.
fs::path user_data_folder() {
  const auto absolute_variable = [](const wchar_t* name) -> std::optional<fs::path> {
    const wchar_t* value = _wgetenv(name);
    if (value == nullptr || !fs::path(value).is_absolute()) return std::nullopt;
    return fs::path(value);
  };
  if (const auto roaming = absolute_variable(L"APPDATA")) return *roaming;
  if (const auto profile = absolute_variable(L"USERPROFILE"))
    return *profile / "AppData" / "Roaming";
  return ".";
}

// Settings follow the user as the saved game does.
fs::path user_config_folder() { return user_data_folder(); }

// The Pictures folder the user sees in Explorer, wherever it was moved to.
std::optional<fs::path> pictures_folder() {
  PWSTR folder = nullptr;
  std::optional<fs::path> found;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_DEFAULT, nullptr, &folder)))
    found = fs::path(folder);
  CoTaskMemFree(folder);
  return found;
}

}  // namespace korvald::native

namespace korvald {

// The C library hands main() its arguments in the system's legacy code page, which cannot hold
// every name; the command line itself is UTF-16.
std::vector<std::string> program_arguments(int argc, char** argv) {
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(native::utf8_from_wide(wide.get()[i]));
  return arguments;
}

// In text mode the C library would turn "\r\n" into "\n" and end the input at a Ctrl-Z byte.
void read_standard_input_as_bytes() { _setmode(_fileno(stdin), _O_BINARY); }

const char* player_folder_named() { return "%APPDATA%\\korvald\\"; }

const char* settings_file_named() { return "%APPDATA%\\korvald\\korvald.cfg"; }

namespace {

bool has_standard_handle(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

// A window program gets no console of its own. Started from a console (a command prompt), it
// writes into that one instead; redirected streams stay as they were given.
void answer_in_console() {
  const bool output = has_standard_handle(STD_OUTPUT_HANDLE);
  const bool errors = has_standard_handle(STD_ERROR_HANDLE);
  if ((output && errors) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!output && std::freopen("CONOUT$", "w", stdout)) std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (!errors && std::freopen("CONOUT$", "w", stderr)) std::setvbuf(stderr, nullptr, _IONBF, 0);
}

std::optional<std::tm> local_time_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_s(&local, &now) != 0) return std::nullopt;
  return local;
}

}  // namespace korvald

#endif  // _WIN32

#include "platform/screenshots.h"

#include <ctime>
#include <string>
#include <system_error>

#include "platform/local_time.h"
#include "platform/native_files.h"
#include "platform/png_capture.h"

namespace korvald {
namespace fs = std::filesystem;

namespace {

std::string local_date_and_time() {
  char text[32] = "";
  if (const auto local = local_time_now())
    std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &*local);
  return text;
}

}  // namespace

fs::path screenshot_folder(const Files& files) {
  std::error_code error;
  if (const auto pictures = native::pictures_folder();
      pictures && fs::is_directory(*pictures, error))
    return *pictures;
  return files.save_dir();
}

SavedScreenshot save_screenshot(const Screen& screen, const Files& files, bool scanlines) {
  const fs::path folder = screenshot_folder(files);
  std::error_code error;
  fs::create_directories(folder, error);
  const std::string stem = "korvald-" + local_date_and_time();
  fs::path path = folder / (stem + ".png");
  for (int n = 2; fs::exists(path, error) && n < 100; ++n)
    path = folder / (stem + "-" + std::to_string(n) + ".png");
  const auto failure = write_picture_png(screen, path, scanlines);
  return {path, failure.value_or("")};
}

}  // namespace korvald

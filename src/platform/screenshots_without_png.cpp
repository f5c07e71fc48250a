#include "platform/screenshots.h"

// The page has no PNG writer: a browser takes its own screenshots, so F12 stays with the browser
// and a scripted {f12} saves nothing.

namespace korvald {

std::filesystem::path screenshot_folder(const Files& files) { return files.save_dir(); }

SavedScreenshot save_screenshot(const Screen&, const Files& files, bool) {
  return {screenshot_folder(files), "the page takes no screenshots"};
}

}  // namespace korvald

#include "platform/screenshots.h"

// The page has no PNG writer: a browser takes its own screenshots, so F12 stays with the browser
// and a scripted {f12} saves nothing.

namespace korvald {

std::filesystem::path screenshot_folder(const Files& files) { return files.save_dir(); }

std::optional<std::filesystem::path> save_screenshot(const Screen&, const Files&) {
  return std::nullopt;
}

}  // namespace korvald

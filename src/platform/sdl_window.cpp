/*
 * Turns the screen's four-colour pixels into a letterboxed picture through SDL. Construction
 * builds the window, a renderer and a screen-sized streaming texture in that order, and throws if
 * one cannot be made. Showing copies the pixels into that texture only when the screen's revision
 * has changed, enlarges it off screen where the renderer can draw into textures, then scales the
 * result over a black background and presents it.
 */
#include "platform/sdl_window.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/png_capture.h"
#include "platform/sdl_platform.h"

namespace korvald {

namespace {

constexpr const char* TITLE = "KORVALD Chess";

// Call it straight after the failed SDL call, since a later one may replace the error text.
[[noreturn]] void fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// A positive option wins even when it is too big for the desktop; otherwise the first display's
// usable area decides, or 2 when it cannot be read.
int initial_scale(const WindowOptions& options) {
  if (options.scale > 0) return options.scale;
  SDL_Rect desktop;
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) return 2;
  return scale_for_desktop(desktop.w, desktop.h);
}

// Opaque alpha in the top byte, then red, green and blue: 255, 85, 85 becomes 0xFFFF5555.
constexpr std::uint32_t argb(const Rgb& colour) {
  return 0xFF000000u | (std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) | colour.b;
}

}  // namespace

SdlWindow::SdlWindow(const WindowOptions& options) {
  const int scale = initial_scale(options);
  std::uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_.reset(SDL_CreateWindow(TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 scale * PICTURE_WIDTH, scale * PICTURE_HEIGHT, flags));
  if (!window_) fail("cannot open a window");
  SDL_SetWindowMinimumSize(window_.get(), PICTURE_WIDTH, PICTURE_HEIGHT);

  // No vertical sync: a repaint must never hold up the computer's thinking.
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) fail("cannot draw in the window");
  SDL_RendererInfo info;
  // If the query fails, render_targets_ stays false and show() scales straight from the screen
  // texture.
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
    render_targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    max_texture_width_ = info.max_texture_width;
    max_texture_height_ = info.max_texture_height;
  }

  pixels_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                  SDL_TEXTUREACCESS_STREAMING, Screen::WIDTH, Screen::HEIGHT));
  if (!pixels_) fail("cannot make the screen texture");
  SDL_SetTextureScaleMode(pixels_.get(), SDL_ScaleModeNearest);
}

void SdlWindow::upload(const Screen& screen) {
  static constexpr std::uint32_t COLOURS[4] = {argb(PALETTE[0]), argb(PALETTE[1]), argb(PALETTE[2]),
                                               argb(PALETTE[3])};
  void* memory = nullptr;
  int pitch = 0;
  // After a failed lock shown_revision_ keeps its old value, so behind() stays true and the next
  // show() tries again.
  if (SDL_LockTexture(pixels_.get(), nullptr, &memory, &pitch) != 0) return;
  const std::uint8_t* source = screen.pixel_data();
  for (int y = 0; y < Screen::HEIGHT; ++y) {
    // Rows lie pitch bytes apart, which can be more than the pixels fill, so the offset is taken
    // in bytes before the cast.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(memory) + y * pitch);
    for (int x = 0; x < Screen::WIDTH; ++x) row[x] = COLOURS[*source++ & 3];
  }
  SDL_UnlockTexture(pixels_.get());
  shown_revision_ = screen.revision();
}

// The screen enlarged by whole factors with sharp copies; the smoothing from there down to the
// picture keeps the pixels crisp and all rows the same height even at 1.2 rows per pixel.
SDL_Texture* SdlWindow::prescaled(Prescale factors) {
  // A limit of 0 leaves the factor alone; a limit of 4096 over 320 columns caps it at 12.
  if (max_texture_width_ > 0) factors.x = std::min(factors.x, max_texture_width_ / Screen::WIDTH);
  if (max_texture_height_ > 0)
    factors.y = std::min(factors.y, max_texture_height_ / Screen::HEIGHT);
  // The enlarged texture is kept between frames and rebuilt only when the capped factors change,
  // as after a resize.
  if (!prescaled_ || !(factors == prescaled_factors_)) {
    prescaled_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, Screen::WIDTH * factors.x,
                                       Screen::HEIGHT * factors.y));
    if (!prescaled_) return nullptr;
    SDL_SetTextureScaleMode(prescaled_.get(), SDL_ScaleModeLinear);
    prescaled_factors_ = factors;
  }
  if (SDL_SetRenderTarget(renderer_.get(), prescaled_.get()) != 0) return nullptr;
  SDL_RenderCopy(renderer_.get(), pixels_.get(), nullptr, nullptr);
  // Drawing must return to the window here, or show() would clear and fill this texture instead.
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  return prescaled_.get();
}

void SdlWindow::show(const Screen& screen) {
  if (behind(screen)) upload(screen);
  int output_width = 0, output_height = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &output_width, &output_height);
  const PictureRect picture = fit_picture(output_width, output_height);
  SDL_Texture* source = pixels_.get();
  if (render_targets_) {
    if (SDL_Texture* sharp = prescaled(prescale_for(picture, Screen::WIDTH, Screen::HEIGHT)))
      source = sharp;
  }
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  const SDL_Rect target = {picture.x, picture.y, picture.width, picture.height};
  SDL_RenderCopy(renderer_.get(), source, nullptr, &target);
  SDL_RenderPresent(renderer_.get());
}

void SdlWindow::switch_fullscreen() {
  // SDL's desktop fullscreen flag includes the SDL_WINDOW_FULLSCREEN bit, so this test also
  // recognises the mode set below.
  const bool fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace korvald

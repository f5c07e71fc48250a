#include "backends/sdl/sdl_window.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/sdl/picture_geometry.h"
#include "platform/picture_scaler.h"
#include "platform/png_capture.h"

namespace korvald {

namespace {

// The panel is hidden until asked for, so the title says how.
constexpr const char* TITLE = "KORVALD Chess - F1: keys and moves";
constexpr int ARGB_BYTES = 4;

[[noreturn]] void fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// The scale asked for, or the largest that fits the desktop when it would not fit (or none was
// asked for); one line says so when the one asked for is too large.
int initial_scale(const Settings& settings) {
  SDL_Rect desktop;
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) return settings.scale > 0 ? settings.scale : 2;
  const int fitting = scale_for_desktop(desktop.w, desktop.h);
  if (settings.scale == 0) return fitting;
  if (settings.scale > fitting) {
    std::fprintf(stderr, "korvald: scale %d does not fit the screen of %d by %d; scale %d does\n",
                 settings.scale, desktop.w, desktop.h, fitting);
    return fitting;
  }
  return settings.scale;
}

#if defined(SDL_VIDEO_DRIVER_X11)
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// The window's X property `name` on `window`: its first `count` values of type `type`.
std::vector<unsigned long> x_property(Display* display, ::Window window, const char* name,
                                      Atom type) {
  std::vector<unsigned long> values;
  const Atom property = XInternAtom(display, name, True);
  if (property == None) return values;
  Atom actual_type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, LONG_MAX / 4, False, type, &actual_type,
                         &format, &count, &left, &data) == Success &&
      data != nullptr && actual_type == type && format == 32) {
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    values.assign(longs, longs + count);
  }
  if (data != nullptr) XFree(data);
  return values;
}
#endif

// True when the window manager says it shows windows full screen. On X a bare server, or a
// window manager that cannot (twm), would leave a window sized to the screen but framed and
// placed as any other, its picture cropped. Other systems' desktops are trusted.
bool fullscreen_offered(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  const ::Window root = DefaultRootWindow(display);
  // A window manager that has gone may leave its word behind on the root window; its own check
  // window, which names itself, is gone with it. Asking about a window that is gone is an error
  // X reports, which is expected here.
  const auto check = x_property(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (check.empty()) return false;
  XSync(display, False);
  const auto previous = XSetErrorHandler(ignore_x_error);
  const auto self = x_property(display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  XSync(display, False);
  XSetErrorHandler(previous);
  if (self.empty() || self[0] != check[0]) return false;
  const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  const auto supported = x_property(display, root, "_NET_SUPPORTED", XA_ATOM);
  return fullscreen != None &&
         std::find(supported.begin(), supported.end(), fullscreen) != supported.end();
#else
  (void)window;
  return true;
#endif
}

// The panel enlarged `scale` times into 32-bit pixels, `pitch` bytes a row.
void scale_panel(const std::vector<std::uint32_t>& panel, int height_units, int scale,
                 std::uint32_t* out, int pitch) {
  for (int y = 0; y < height_units * scale; ++y) {
    const std::uint32_t* source = panel.data() + static_cast<std::size_t>(y / scale) * PANEL_WIDTH;
    auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) +
                                                 static_cast<std::ptrdiff_t>(y) * pitch);
    for (int x = 0; x < PANEL_WIDTH * scale; ++x) row[x] = source[x / scale];
  }
}

// A highlight's outline: a white band round it, a black one inside, so that it shows on every
// colour of the picture and the panel.
struct OutlineBand {
  PictureRect rect;
  bool white;
};

std::vector<OutlineBand> outline_bands(const PictureRect& r) {
  constexpr int BAND = 2;
  std::vector<OutlineBand> bands;
  for (int ring = 0; ring < 2; ++ring) {
    const int inset = ring * BAND;
    const PictureRect in{r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset};
    if (in.width <= 2 * BAND || in.height <= 2 * BAND) break;
    const bool white = ring == 0;
    bands.push_back({{in.x, in.y, in.width, BAND}, white});
    bands.push_back({{in.x, in.y + in.height - BAND, in.width, BAND}, white});
    bands.push_back({{in.x, in.y, BAND, in.height}, white});
    bands.push_back({{in.x + in.width - BAND, in.y, BAND, in.height}, white});
  }
  return bands;
}

// Draws into the window's own pixels with the program's scaler: no graphics driver is loaded,
// which keeps start-up quick and the process small, and a change of a few text cells costs a
// few picture rows.
class SurfacePresenter final : public Presenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {
    if (!SDL_GetWindowSurface(window_)) fail("cannot draw in the window");
  }

  void draw(const std::uint8_t* pixels, int first, int last, bool everything, PanelPicture* panel,
            bool scanlines) override {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    const WindowLayout layout = fit_window(surface->w, surface->h, panel != nullptr);
    const PictureRect& picture = layout.picture;
    if (picture.width != scaler_.width() || picture.height != scaler_.height() ||
        !(layout.panel == panel_rect_)) {
      scaler_.resize(picture.width, picture.height);
      panel_rect_ = layout.panel;
      everything = true;
    }
    if (everything) {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      first = 0;
      last = Screen::HEIGHT - 1;
    }
    const auto [top, bottom] = scaler_.rows_showing(first, last);
    const bool panel_due = panel && layout.text_scale > 0 && (everything || panel->changed());
    if (top > bottom && !panel_due) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const int scanline_every = scanlines ? scanline_period(picture.height, PICTURE_HEIGHT) : 0;
    if (top <= bottom) render(surface, picture, pixels, top, bottom, scanline_every);
    if (panel_due) render_panel(surface, layout, *panel);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (everything) {
      SDL_UpdateWindowSurface(window_);
      return;
    }
    SDL_Rect changed[2];
    int count = 0;
    if (top <= bottom)
      changed[count++] = {picture.x, picture.y + top, picture.width, bottom - top + 1};
    if (panel_due)
      changed[count++] = {layout.panel.x, layout.panel.y, layout.panel.width, layout.panel.height};
    SDL_UpdateWindowSurfaceRects(window_, changed, count);
  }

 private:
  void render(SDL_Surface* surface, const PictureRect& picture, const std::uint8_t* pixels, int top,
              int bottom, int scanline_every) {
    const SDL_PixelFormat& format = *surface->format;
    auto* origin = static_cast<std::uint8_t*>(surface->pixels) + picture.y * surface->pitch +
                   picture.x * format.BytesPerPixel;
    if (format.BytesPerPixel == ARGB_BYTES) {
      const PixelPacking packing{format.Rshift, format.Gshift, format.Bshift, format.Amask};
      scaler_.render_rows(pixels, top, bottom, origin + top * surface->pitch, surface->pitch,
                          packing, scanline_every);
      return;
    }
    // A window of fewer colours: draw in 32 bits and let SDL convert.
    const int pitch = picture.width * ARGB_BYTES;
    const int rows = bottom - top + 1;
    staging_.resize(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(rows));
    scaler_.render_rows(pixels, top, bottom, staging_.data(), pitch, PixelPacking{},
                        scanline_every);
    SDL_ConvertPixels(picture.width, rows, SDL_PIXELFORMAT_ARGB8888, staging_.data(), pitch,
                      format.format, origin + top * surface->pitch, surface->pitch);
  }

  void render_panel(SDL_Surface* surface, const WindowLayout& layout, PanelPicture& panel) {
    const int scale = layout.text_scale;
    const int height_units = layout.panel.height / scale;
    const std::vector<std::uint32_t>& units = panel.render(height_units);
    const int width = PANEL_WIDTH * scale, height = height_units * scale;
    panel_staging_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    scale_panel(units, height_units, scale, panel_staging_.data(), width * ARGB_BYTES);
    const SDL_PixelFormat& format = *surface->format;
    auto* origin = static_cast<std::uint8_t*>(surface->pixels) + layout.panel.y * surface->pitch +
                   layout.panel.x * format.BytesPerPixel;
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, panel_staging_.data(),
                      width * ARGB_BYTES, format.format, origin, surface->pitch);
  }

  void outline(const PictureRect& rect) override {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    for (const OutlineBand& band : outline_bands(rect)) {
      SDL_Rect area{band.rect.x, band.rect.y, band.rect.width, band.rect.height};
      SDL_FillRect(surface, &area,
                   band.white ? SDL_MapRGB(surface->format, 255, 255, 255)
                              : SDL_MapRGB(surface->format, 0, 0, 0));
    }
    SDL_UpdateWindowSurface(window_);
  }

  SDL_Window* window_;
  PictureScaler scaler_;
  std::vector<std::uint8_t> staging_;
  std::vector<std::uint32_t> panel_staging_;
  PictureRect panel_rect_;
};

constexpr std::uint32_t argb(const Rgb& colour) {
  return 0xFF000000u | (std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) | colour.b;
}

// Leaves the scaling to the graphics driver: every change uploads the screen whole, but the
// driver's libraries make the process several times larger and slower to start.
class RendererPresenter final : public Presenter {
 public:
  explicit RendererPresenter(SDL_Window* window) {
    // No vertical sync: a repaint must never hold up the computer's thinking.
    renderer_.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) fail("cannot draw in the window");
    SDL_RendererInfo info;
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

  void draw(const std::uint8_t* pixels, int, int, bool, PanelPicture* panel,
            bool scanlines) override {
    upload(pixels);
    int output_width = 0, output_height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &output_width, &output_height);
    const WindowLayout layout = fit_window(output_width, output_height, panel != nullptr);
    const PictureRect& picture = layout.picture;
    SDL_Texture* source = pixels_.get();
    if (render_targets_) {
      if (SDL_Texture* sharp = prescaled(prescale_for(picture, Screen::WIDTH, Screen::HEIGHT)))
        source = sharp;
    }
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    const SDL_Rect target = {picture.x, picture.y, picture.width, picture.height};
    SDL_RenderCopy(renderer_.get(), source, nullptr, &target);
    if (scanlines) draw_scanlines(picture);
    if (panel && layout.text_scale > 0) copy_panel(layout, *panel);
    SDL_RenderPresent(renderer_.get());
  }

  // The renderer's picture is drawn whole each time, so the outline comes with the next present:
  // the last frame is drawn again under it.
  void outline(const PictureRect& rect) override {
    for (const OutlineBand& band : outline_bands(rect)) {
      const std::uint8_t level = band.white ? 255 : 0;
      SDL_SetRenderDrawColor(renderer_.get(), level, level, level, 255);
      const SDL_Rect area{band.rect.x, band.rect.y, band.rect.width, band.rect.height};
      SDL_RenderFillRect(renderer_.get(), &area);
    }
    SDL_RenderPresent(renderer_.get());
  }

 private:
  struct Destroy {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  };

  void upload(const std::uint8_t* source) {
    static constexpr std::uint32_t COLOURS[4] = {argb(PALETTE[0]), argb(PALETTE[1]),
                                                 argb(PALETTE[2]), argb(PALETTE[3])};
    void* memory = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(pixels_.get(), nullptr, &memory, &pitch) != 0) return;
    for (int y = 0; y < Screen::HEIGHT; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(memory) + y * pitch);
      for (int x = 0; x < Screen::WIDTH; ++x) row[x] = COLOURS[*source++ & 3];
    }
    SDL_UnlockTexture(pixels_.get());
  }

  // The screen enlarged by whole factors with sharp copies; the smoothing from there down to the
  // picture keeps the pixels crisp and all rows the same height even at 1.2 rows per pixel.
  SDL_Texture* prescaled(Prescale factors) {
    if (max_texture_width_ > 0) factors.x = std::min(factors.x, max_texture_width_ / Screen::WIDTH);
    if (max_texture_height_ > 0)
      factors.y = std::min(factors.y, max_texture_height_ / Screen::HEIGHT);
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
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    return prescaled_.get();
  }

  // The tube's lines as black laid over the picture's rows, letting through the light the
  // window's own drawing keeps in them.
  void draw_scanlines(const PictureRect& picture) {
    const int every = scanline_period(picture.height, PICTURE_HEIGHT);
    if (every == 0) return;
    lines_.clear();
    for (int y = every - 1; y < picture.height; y += every)
      lines_.push_back({picture.x, picture.y + y, picture.width, 1});
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255 - (255 * SCANLINE_LIGHT + 128) / 256);
    SDL_RenderFillRects(renderer_.get(), lines_.data(), static_cast<int>(lines_.size()));
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
  }

  // The panel through a texture of its own, enlarged by whole pixels.
  void copy_panel(const WindowLayout& layout, PanelPicture& panel) {
    const int height_units = layout.panel.height / layout.text_scale;
    if (height_units <= 0) return;
    const bool redraw = panel.changed() || height_units != panel_height_units_;
    const std::vector<std::uint32_t>& units = panel.render(height_units);
    if (!panel_texture_ || height_units != panel_height_units_) {
      panel_texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, PANEL_WIDTH,
                                             height_units));
      if (!panel_texture_) return;
      SDL_SetTextureScaleMode(panel_texture_.get(), SDL_ScaleModeNearest);
      panel_height_units_ = height_units;
    }
    if (redraw || !panel_uploaded_) {
      SDL_UpdateTexture(panel_texture_.get(), nullptr, units.data(), PANEL_WIDTH * 4);
      panel_uploaded_ = true;
    }
    const SDL_Rect target = {layout.panel.x, layout.panel.y, PANEL_WIDTH * layout.text_scale,
                             height_units * layout.text_scale};
    SDL_RenderCopy(renderer_.get(), panel_texture_.get(), nullptr, &target);
  }

  std::unique_ptr<SDL_Renderer, Destroy> renderer_;
  std::unique_ptr<SDL_Texture, Destroy> pixels_;
  std::unique_ptr<SDL_Texture, Destroy> panel_texture_;
  int panel_height_units_ = 0;
  bool panel_uploaded_ = false;
  std::unique_ptr<SDL_Texture, Destroy> prescaled_;
  Prescale prescaled_factors_;
  bool render_targets_ = false;
  std::vector<SDL_Rect> lines_;
  int max_texture_width_ = 0, max_texture_height_ = 0;
};

}  // namespace

SdlWindow::SdlWindow(const Settings& settings)
    : panel_shown_(settings.panel),
      player_scale_(initial_scale(settings)),
      scanlines_(settings.scanlines) {
  int width = player_scale_ * PICTURE_WIDTH, height = player_scale_ * PICTURE_HEIGHT;
  if (panel_shown_) {
    SDL_Rect desktop;
    const PanelWindow fitted =
        SDL_GetDisplayUsableBounds(0, &desktop) == 0
            ? window_for_panel(desktop.w, desktop.h, player_scale_)
            : PanelWindow{player_scale_ * (PICTURE_WIDTH + PANEL_WIDTH), height, player_scale_};
    width = panel_width_ = fitted.width;
    height = panel_height_ = fitted.height;
  }
  // Hidden until it is known whether it can open full screen.
  const std::uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  // Without this SDL tries a graphics driver just to see whether it could draw faster.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION,
              settings.renderer == Renderer::software ? "0" : "1");
  window_ =
      SDL_CreateWindow(TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) fail("cannot open a window");
  SDL_SetWindowMinimumSize(window_, PICTURE_WIDTH, PICTURE_HEIGHT);
  if (settings.fullscreen && !switch_fullscreen())
    std::fprintf(stderr,
                 "korvald: the desktop offers no full screen; the game opens in a window\n");
  SDL_ShowWindow(window_);
  try {
    if (settings.renderer == Renderer::software)
      presenter_ = std::make_unique<SurfacePresenter>(window_);
    else
      presenter_ = std::make_unique<RendererPresenter>(window_);
  } catch (...) {
    SDL_DestroyWindow(window_);
    throw;
  }
}

SdlWindow::~SdlWindow() {
  presenter_.reset();
  SDL_DestroyWindow(window_);
}

bool SdlWindow::behind(const std::uint8_t* pixels) const {
  return everything_ || (panel_shown_ && panel_.changed()) ||
         std::memcmp(pixels, shown_.data(), shown_.size()) != 0;
}

void SdlWindow::show(const std::uint8_t* pixels) {
  int first = Screen::HEIGHT, last = -1;
  for (int y = 0; y < Screen::HEIGHT; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * Screen::WIDTH;
    if (std::memcmp(pixels + row, shown_.data() + row, Screen::WIDTH) == 0) continue;
    first = std::min(first, y);
    last = y;
  }
  if (panel_shown_) panel_.set_foot(panel_foot());
  if (last < 0 && !everything_ && !(panel_shown_ && panel_.changed())) return;
  std::memcpy(shown_.data(), pixels, shown_.size());
  presenter_->draw(pixels, first, last, everything_, panel_shown_ ? &panel_ : nullptr, scanlines_);
  everything_ = false;
  if (const auto rect = highlight_rect()) {
    presenter_->outline(*rect);
    everything_ = true;  // the outline is over the picture: the next show wipes it whole
  }
}

void SdlWindow::show_panel(bool shown) {
  if (shown == panel_shown_) return;
  const int scale = player_scale();
  panel_shown_ = shown;
  everything_ = true;
  // A window the player maximised or filled keeps its size; the panel goes into its margin.
  if (fullscreen() || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0) return;
  player_scale_ = scale;
  SDL_Rect desktop;
  const int display = SDL_GetWindowDisplayIndex(window_);
  const bool desktop_known = display >= 0 && SDL_GetDisplayUsableBounds(display, &desktop) == 0;
  int width = scale * PICTURE_WIDTH, height = scale * PICTURE_HEIGHT;
  if (shown) {
    // Where the panel would not fit beside the player's picture, a smaller picture or the panel
    // under it; F1 off gives the player's size back.
    const PanelWindow fitted = desktop_known
                                   ? window_for_panel(desktop.w, desktop.h, scale)
                                   : PanelWindow{scale * (PICTURE_WIDTH + PANEL_WIDTH), height};
    width = panel_width_ = fitted.width;
    height = panel_height_ = fitted.height;
  }
  SDL_SetWindowSize(window_, width, height);
  // A window grown toward the desktop's edge moves back onto it.
  if (!desktop_known) return;
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  const int fitted_x = std::max(desktop.x, std::min(x, desktop.x + desktop.w - width));
  const int fitted_y = std::max(desktop.y, std::min(y, desktop.y + desktop.h - height));
  if (fitted_x != x || fitted_y != y) SDL_SetWindowPosition(window_, fitted_x, fitted_y);
}

bool SdlWindow::sized_for_panel() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return panel_shown_ && !fullscreen() && width == panel_width_ && height == panel_height_;
}

int SdlWindow::player_scale() const { return sized_for_panel() ? player_scale_ : picture_scale(); }

std::string SdlWindow::panel_foot() const {
  const std::string room = room_note();
  if (controller_note_.empty()) return room;
  return room.empty() ? controller_note_ : room + " " + controller_note_;
}

std::string SdlWindow::room_note() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const WindowLayout layout = fit_window(width, height, true);
  if (layout.text_scale == 0) return {};
  if (layout.under) return "The panel is under the picture, for want of room beside it.";
  const int scale = layout.picture.width / PICTURE_WIDTH;
  const int alone = std::max(fit_picture(width, height).width / PICTURE_WIDTH,
                             sized_for_panel() ? player_scale_ : 0);
  if (scale >= alone) return {};
  return "The picture is at scale " + std::to_string(scale) +
         " to make room for the panel; F1 off gives scale " + std::to_string(alone) + " back.";
}

bool SdlWindow::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlWindow::switch_fullscreen() {
  if (!fullscreen() && !fullscreen_offered(window_)) return false;
  SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  everything_ = true;
  return true;
}

void SdlWindow::set_highlight(const std::optional<Highlight>& highlight) {
  if (highlight == highlight_) return;
  highlight_ = highlight;
  everything_ = true;
}

std::optional<PictureRect> SdlWindow::highlight_rect() const {
  if (!highlight_) return std::nullopt;
  int width = 0, height = 0;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  const WindowLayout layout = fit_window(width, height, panel_shown_);
  if (highlight_->panel_key.empty()) {
    const PictureRect& p = layout.picture;
    const PictureRect& r = highlight_->screen_rect;
    const int left = p.x + r.x * p.width / Screen::WIDTH;
    const int top = p.y + r.y * p.height / Screen::HEIGHT;
    return PictureRect{left, top, p.x + (r.x + r.width) * p.width / Screen::WIDTH - left,
                       p.y + (r.y + r.height) * p.height / Screen::HEIGHT - top};
  }
  if (layout.text_scale == 0) return std::nullopt;
  const auto place = panel_.key_place(highlight_->panel_key);
  if (!place) return std::nullopt;
  const int scale = layout.text_scale;
  return PictureRect{layout.panel.x + place->x * scale, layout.panel.y + place->y * scale,
                     place->width * scale, place->height * scale};
}

PointedAt SdlWindow::pointed_at(int x, int y) const {
  int width = 0, height = 0, pixels_wide = 0, pixels_high = 0;
  SDL_GetWindowSize(window_, &width, &height);
  SDL_GetWindowSizeInPixels(window_, &pixels_wide, &pixels_high);
  if (width <= 0 || height <= 0) return {};
  // The picture is laid out in the window's pixels, which a high-density display makes more.
  x = x * pixels_wide / width;
  y = y * pixels_high / height;
  const WindowLayout layout = fit_window(pixels_wide, pixels_high, panel_shown_);
  const PictureRect& picture = layout.picture;
  PointedAt at;
  if (x >= picture.x && x < picture.x + picture.width && y >= picture.y &&
      y < picture.y + picture.height) {
    at.on_screen = true;
    at.screen_x = (x - picture.x) * Screen::WIDTH / picture.width;
    at.screen_y = (y - picture.y) * Screen::HEIGHT / picture.height;
  } else if (const PictureRect& panel = layout.panel; layout.text_scale > 0 && x >= panel.x &&
                                                      x < panel.x + panel.width && y >= panel.y &&
                                                      y < panel.y + panel.height) {
    at.panel_key =
        panel_.key_at((x - panel.x) / layout.text_scale, (y - panel.y) / layout.text_scale);
  }
  return at;
}

int SdlWindow::picture_scale() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return std::max(1, fit_window(width, height, panel_shown_).picture.width / PICTURE_WIDTH);
}

}  // namespace korvald

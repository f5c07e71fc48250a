// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// Watches the game's window from outside, as a player sees it, on an X display (Xvfb in the
// benchmark): time from process start to the first frame of the title, processor use while the
// game waits, and the process's peak memory.
//
//   window_probe PLAN -- PROGRAM [ARGS...]
//
// PLAN is a comma-separated list of steps run after the first frame:
//   sleep:S    wait S seconds
//   key:K      type key K (an xdotool key name) into the window
//   cpu:S:NAME processor use over S seconds, reported as NAME
// Prints one line of name=value pairs; the process is ended (as the window's close button
// would) after the last step and its peak resident memory is read when it exits.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "window_probe: %s\n", why.c_str());
  std::exit(1);
}

// User plus system time of the whole process, all threads, in seconds.
double cpu_seconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) fail("cannot read the game's processor time");
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A window that vanished between two requests (the game may map and drop a trial window).
bool x_error_seen = false;
int note_x_error(Display*, XErrorEvent*) {
  x_error_seen = true;
  return 0;
}

// The game's top-level window, once the window system has mapped it.
Window await_window(Display* display, Clock::time_point start) {
  const int fd = ConnectionNumber(display);
  while (seconds_since(start) < 20) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) return event.xmap.window;
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    timeval timeout{0, 1000};
    select(fd + 1, &readable, nullptr, nullptr, &timeout);
  }
  fail("no window appeared");
}

// True once any pixel of the title's text rows shows: a handful of single-row grabs across
// screen rows 16 to 23 (the title's row), scaled to the window.
bool title_shown(Display* display, Window window) {
  XWindowAttributes attributes;
  x_error_seen = false;
  if (!XGetWindowAttributes(display, window, &attributes) || x_error_seen ||
      attributes.map_state != IsViewable)
    return false;
  for (int screen_y = 16; screen_y <= 23; ++screen_y) {
    const int y = (2 * screen_y + 1) * attributes.height / 400;
    XImage* row = XGetImage(display, window, 0, y, attributes.width, 1, AllPlanes, ZPixmap);
    if (!row || x_error_seen) return false;
    bool lit = false;
    for (int x = 0; x < attributes.width && !lit; ++x) lit = (XGetPixel(row, x, 0) & 0xFFFFFF) != 0;
    XDestroyImage(row);
    if (lit) return true;
  }
  return false;
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || std::string(argv[2]) != "--") fail("usage: window_probe PLAN -- PROGRAM [ARGS]");
  const std::vector<std::string> plan = split(argv[1], ',');
  Display* display = XOpenDisplay(nullptr);
  if (!display) fail("no X display");
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[3], argv + 3);
    std::_Exit(127);
  }
  if (pid < 0) fail("cannot start the game");

  XSetErrorHandler(note_x_error);
  Window window = await_window(display, start);
  double mapped_ms = seconds_since(start) * 1000;
  while (!title_shown(display, window)) {
    if (seconds_since(start) > 20) fail("the title never showed");
    if (x_error_seen) {
      window = await_window(display, start);
      mapped_ms = seconds_since(start) * 1000;
      continue;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  std::printf("window_ms=%.0f first_frame_ms=%.0f", mapped_ms, seconds_since(start) * 1000);
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XSync(display, False);

  for (const std::string& step : plan) {
    const std::vector<std::string> parts = split(step, ':');
    if (parts.size() == 2 && parts[0] == "sleep") {
      std::this_thread::sleep_for(std::chrono::duration<double>(std::stod(parts[1])));
    } else if (parts.size() == 2 && parts[0] == "key") {
      const std::string command = "xdotool key " + parts[1];
      if (std::system(command.c_str()) != 0) fail("xdotool failed");
    } else if (parts.size() == 3 && parts[0] == "cpu") {
      const double before = cpu_seconds(pid);
      const Clock::time_point from = Clock::now();
      std::this_thread::sleep_for(std::chrono::duration<double>(std::stod(parts[1])));
      const double used = cpu_seconds(pid) - before;
      std::printf(" cpu_%s_pct=%.2f", parts[2].c_str(), 100 * used / seconds_since(from));
    } else {
      fail("unknown step " + step);
    }
  }

  kill(pid, SIGTERM);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) fail("lost the game");
  std::printf(" peak_mb=%.1f\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  XCloseDisplay(display);
  return 0;
}

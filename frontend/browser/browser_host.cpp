#include "browser_host.h"

#include <emscripten.h>

#include <memory>

#include "frontend/open_window.h"
#include "frontend/window_title.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/video/vga.h"

// The page's side of the host (web/page.js): Module.scrviewHost. The
// JavaScript is kept as written: the formatter would split its arrows.
// clang-format off
EM_JS(double, scrview_time_of_day_ms, (), {
  const now = new Date();
  return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 +
         now.getMilliseconds();
});

EM_JS(void, scrview_present, (const uint8_t* rgba, int width, int height), {
  const host = Module["scrviewHost"];
  if (host) host.present(HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
});

EM_JS(void, scrview_tone, (int frequency_hz, int duration_ms), {
  const host = Module["scrviewHost"];
  if (host) host.tone(frequency_hz, duration_ms);
});

EM_JS(void, scrview_set_title, (const char* title), {
  const host = Module["scrviewHost"];
  if (host) host.title(UTF8ToString(title));
});

// The host file that the screen shows, for the page's Module.onScreenFile:
// its absolute path in the module's file system, or null for none.
EM_JS(void, scrview_screen_file, (const char* path), {
  const hook = Module["onScreenFile"];
  if (hook) hook(path ? UTF8ToString(path) : null);
});

// Gives the browser its turn: at most `ms` milliseconds, less when a key
// comes (the page calls Module.scrviewWake). With 0, a message rather than a
// timer, which the browser would hold back by some milliseconds.
EM_ASYNC_JS(void, scrview_wait, (int ms), {
  await new Promise(function(resolve) {
    let done = false;
    const finish = function() {
      if (done) return;
      done = true;
      Module["scrviewWake"] = null;
      resolve();
    };
    Module["scrviewWake"] = finish;
    if (ms > 0) {
      setTimeout(finish, ms);
    } else {
      const channel = new MessageChannel();
      channel.port1.onmessage = finish;
      channel.port2.postMessage(0);
    }
  });
});
// clang-format on

namespace frontend {
namespace {

std::deque<BiosKey>& KeyQueue() {
  static std::deque<BiosKey> queue;
  return queue;
}

bool g_end_requested = false;

}  // namespace

BrowserHost::BrowserHost(const WindowOptions& options) : options_(options) {
  KeyQueue().clear();
  g_end_requested = false;
  pacing_.last_yield_ms = emscripten_get_now();
}

int64_t BrowserHost::TimeOfDayMs() {
  return std::min<int64_t>(static_cast<int64_t>(scrview_time_of_day_ms()), 86399999);
}

void BrowserHost::QueueKeys(const std::vector<BiosKey>& keys) {
  KeyQueue().insert(KeyQueue().end(), keys.begin(), keys.end());
}

void BrowserHost::RequestEnd() { g_end_requested = true; }

void BrowserHost::PushQueuedKeys(platform::Machine& machine) {
  auto& queue = KeyQueue();
  while (!queue.empty() && machine.PushKey(queue.front().character, queue.front().scan)) {
    queue.pop_front();
  }
}

void BrowserHost::Service(platform::Machine& machine, platform::PollKind, bool idle) {
  if (g_end_requested) throw platform::ProgramEnd{0, ""};
  double now = emscripten_get_now();
  PushQueuedKeys(machine);
  const bool changed = platform::VgaOf(machine).generation() != presented_generation_;
  if (pacing_.PresentDue(now, changed)) Present(machine, now);
  if (idle && KeyQueue().empty()) {
    const bool waiting = platform::VgaOf(machine).generation() != presented_generation_;
    scrview_wait(pacing_.IdleSleepMs(now, TimeOfDayMs(), waiting, machine.WakeTick()));
  } else if (pacing_.YieldDue(now)) {
    scrview_wait(0);
  } else {
    return;
  }
  if (g_end_requested) throw platform::ProgramEnd{0, ""};
  pacing_.last_yield_ms = now = emscripten_get_now();
  PushQueuedKeys(machine);
  if (pacing_.PresentDue(now, platform::VgaOf(machine).generation() != presented_generation_)) {
    Present(machine, now);
  }
}

void BrowserHost::Present(platform::Machine& machine, double now_ms) {
  presented_generation_ = platform::VgaOf(machine).generation();
  pacing_.last_present_ms = now_ms;
  platform::RenderScreenImage(machine, screen_image_);
  rgba_.resize(screen_image_.pixels.size() * 4);
  for (size_t i = 0; i < screen_image_.pixels.size(); ++i) {
    const uint32_t p = screen_image_.pixels[i];
    rgba_[i * 4] = static_cast<uint8_t>(p >> 16);
    rgba_[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
    rgba_[i * 4 + 2] = static_cast<uint8_t>(p);
    rgba_[i * 4 + 3] = 255;
  }
  scrview_present(rgba_.data(), screen_image_.width, screen_image_.height);
}

void BrowserHost::Tone(int frequency_hz, int duration_ms) {
  if (options_.sound == Sound::kOn) scrview_tone(frequency_hz, duration_ms);
}

void BrowserHost::SetTitle(const std::string& name) {
  const std::string title = WindowTitle(options_.program_name, name);
  if (title == title_) return;
  title_ = title;
  scrview_set_title(title.c_str());
}

void BrowserHost::SetScreenFile(const std::optional<std::string>& host_path) {
  scrview_screen_file(host_path ? host_path->c_str() : nullptr);
}

// OpenWindowHost of the browser build (open_window.h): the page is the window.
std::unique_ptr<platform::Host> OpenWindowHost(const WindowOptions& options) {
  return std::make_unique<BrowserHost>(options);
}

}  // namespace frontend

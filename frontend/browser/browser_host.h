#pragma once
// The host of the browser build: the page's canvas, keys and sound, and the
// browser's clock. The program's polling loops stay as they are; at its polls
// the host gives the browser its turn (through ASYNCIFY): it sleeps until
// the next key or clock tick when the program is idle, and yields at least
// every 16 ms of busy work, so the page stays responsive.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "browser_pacing.h"
#include "frontend/bios_keys.h"
#include "frontend/window_options.h"
#include "platform/host.h"
#include "platform/video/screen_image.h"

namespace frontend {

class BrowserHost : public platform::Host {
 public:
  explicit BrowserHost(const WindowOptions& options);

  int64_t TimeOfDayMs() override;
  void Service(platform::Machine& machine, platform::PollKind kind, bool idle) override;
  void Tone(int frequency_hz, int duration_ms) override;
  void SetTitle(const std::string& name) override;
  // Told to the page through Module.onScreenFile(path), when it has one: a
  // run starts with none, and only changes are told.
  void SetScreenFile(const std::optional<std::string>& host_path) override;

  // Keys from the page, typed into the ring at the next poll.
  static void QueueKeys(const std::vector<BiosKey>& keys);
  // The page ends the run (another one starts): at the next poll, as when a
  // window is closed.
  static void RequestEnd();

 private:
  void PushQueuedKeys(platform::Machine& machine);
  void Present(platform::Machine& machine, double now_ms);

  WindowOptions options_;
  BrowserPacing pacing_;
  uint64_t presented_generation_ = ~uint64_t{0};
  platform::ScreenImage screen_image_;
  std::vector<uint8_t> rgba_;
  std::string title_;
};

}  // namespace frontend

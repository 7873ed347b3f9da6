/*
 * Runs a script on its own clock: each poll subtracts base_, so a replay begun at frame 500 reads
 * script frame 3 at frame 503.
 */
#include "platform/replay_feed.h"

#include <algorithm>
#include <sstream>

#include "platform/key_codes.h"

namespace tandem {

bool ReplayFeed::Begin(const std::filesystem::path& script, int64_t frameNow, ReplayStart& start) {
  // Loaded into a local first, so a failed load leaves the current state as it was.
  ScriptedInput loaded;
  std::ostringstream errors;
  if (!loaded.Load(script, errors)) return false;
  script_ = std::move(loaded);
  start.seed = script_.Start().hasSeed ? script_.Start().seed : 1;
  start.level = script_.Start().hasLevel ? script_.Start().level : "";
  active_ = true;
  base_ = frameNow;
  scripted_ = KeyboardState{};
  shown_ = KeyboardState{};
  mouse_ = MouseSnapshot{};
  mouseX_ = mouseY_ = wheel_ = 0;
  pads_ = PadList{};
  return true;
}

void ReplayFeed::End() {
  active_ = false;
  script_ = ScriptedInput{};
  pads_ = PadList{};
}

void ReplayFeed::PollKeys(int64_t frame, bool escapeHeld) {
  script_.PollKeys(frame - base_, scripted_);
  KeyboardState::Keys down = scripted_.Current();
  // Escape is replaced only in the copy, which keeps the player's key out of scripted_.
  down[kKeyEscape] = escapeHeld;
  shown_.Snapshot(down);
}

void ReplayFeed::PollMouse(int64_t frame, int width, int height) {
  script_.PollMouse(frame - base_, mouse_);
  // mouse_ keeps the unclamped position; a width of 0 gives 0.
  mouseX_ = std::clamp(mouse_.x, 0, std::max(width - 1, 0));
  mouseY_ = std::clamp(mouse_.y, 0, std::max(height - 1, 0));
  wheel_ = mouse_.wheel;
  mouse_.wheel = 0;
}

void ReplayFeed::PollPads(int64_t frame) { script_.PollPads(frame - base_, pads_); }

}  // namespace tandem

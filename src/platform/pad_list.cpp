/*
 * Events change live_ as they arrive, and Poll copies it into polled_, the picture that readers
 * get until the next poll. Down events are also queued in pressed_, since live_ may have lost a
 * short press by then. The name lookups below turn script names into enum values and back.
 */
#include "platform/pad_list.h"

#include <algorithm>

namespace tandem {

namespace {

constexpr const char* kButtonNames[] = {
    "a",    "b",      "x",      "y",      "back", "start", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright"};
constexpr const char* kAxisNames[] = {"leftx",  "lefty",       "rightx",
                                      "righty", "lefttrigger", "righttrigger"};
// The tables are indexed by enum value, so their order must follow the enums; these checks catch a
// wrong count but not a wrong order.
static_assert(std::size(kButtonNames) == static_cast<size_t>(PadButton::kCount));
static_assert(std::size(kAxisNames) == static_cast<size_t>(PadAxis::kCount));

}  // namespace

PadState* PadList::Find(int device) {
  for (PadState& pad : live_) {
    if (pad.device == device) return &pad;
  }
  return nullptr;
}

void PadList::Plug(int device, const std::string& name) {
  // A repeated plug keeps the pad's state and keeps device numbers unique, as Find returns the
  // first match.
  if (Find(device) != nullptr) return;
  PadState pad;
  pad.device = device;
  pad.name = name;
  live_.push_back(pad);
}

void PadList::Unplug(int device) {
  std::erase_if(live_, [device](const PadState& pad) { return pad.device == device; });
}

void PadList::Button(int device, PadButton button, bool down) {
  PadState* pad = Find(device);
  if (pad == nullptr || button == PadButton::kCount) return;
  pad->buttons[static_cast<int>(button)] = down;
  if (down) pressed_.emplace_back(device, button);
}

void PadList::Axis(int device, PadAxis axis, int value) {
  PadState* pad = Find(device);
  if (pad == nullptr || axis == PadAxis::kCount) return;
  pad->axes[static_cast<int>(axis)] = std::clamp(value, -32768, 32767);
}

void PadList::Poll() {
  polled_ = live_;
  // Down then up since the last poll leaves false in live_; the copy is set to true here, and the
  // next poll copies the false. Presses of a pad no longer listed match nothing.
  for (const auto& [device, button] : pressed_) {
    for (PadState& pad : polled_) {
      if (pad.device == device) pad.buttons[static_cast<int>(button)] = true;
    }
  }
  pressed_.clear();
}

bool PadButtonNamed(const std::string& name, PadButton& button) {
  for (size_t k = 0; k < std::size(kButtonNames); ++k) {
    if (name == kButtonNames[k]) {
      button = static_cast<PadButton>(k);
      return true;
    }
  }
  return false;
}

bool PadAxisNamed(const std::string& name, PadAxis& axis) {
  for (size_t k = 0; k < std::size(kAxisNames); ++k) {
    if (name == kAxisNames[k]) {
      axis = static_cast<PadAxis>(k);
      return true;
    }
  }
  return false;
}

const char* PadButtonName(PadButton button) { return kButtonNames[static_cast<int>(button)]; }
const char* PadAxisName(PadAxis axis) { return kAxisNames[static_cast<int>(axis)]; }

}  // namespace tandem

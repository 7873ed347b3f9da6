#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace tandem {

// The pads plugged in, in plug-in order, fed with events and read by polls. A button pressed and
// released between two polls is seen held by one poll and let go by the next.
class PadList {
 public:
  void Plug(int device, const std::string& name);
  void Unplug(int device);
  void Button(int device, PadButton button, bool down);
  void Axis(int device, PadAxis axis, int value);

  // Takes the state of the events so far as this poll's picture.
  void Poll();
  const std::vector<PadState>& Polled() const { return polled_; }

 private:
  PadState* Find(int device);

  std::vector<PadState> live_;
  std::vector<PadState> polled_;
  std::vector<std::pair<int, PadButton>> pressed_;  // presses since the previous poll
};

// Script and recording names of buttons and axes ("a", "start", "dpleft", "leftx", ...); false
// for an unknown name.
bool PadButtonNamed(const std::string& name, PadButton& button);
bool PadAxisNamed(const std::string& name, PadAxis& axis);
const char* PadButtonName(PadButton button);
const char* PadAxisName(PadAxis axis);

}  // namespace tandem

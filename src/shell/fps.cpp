/*
 * Measures the frame rate and sets the volume of sound 0; a count closes only after more than 1000
 * ms, so 61 frames in 1016 ms show as 61.
 */
#include "shell/fps.h"

#include "platform/platform.h"
#include "shell/game.h"

namespace tandem {

void UpdateFps(ShellState& shell, Platform& platform) {
  const double now = static_cast<double>(platform.Ticks());
  const double elapsed = now - shell.lastTick;
  shell.frameCounter += 1;
  if (elapsed > 1000.0) {
    shell.lastTick = now;
    shell.fps = shell.frameCounter;
    shell.frameCounter = 0;
  }
}

void SetBackgroundVolume(Platform& platform, int soundVolume) {
  platform.SetSoundVolume(0, soundVolume);
}

}  // namespace tandem

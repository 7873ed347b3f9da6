#pragma once

namespace tandem {

struct ShellState;
class Platform;

// Counts frames; fps becomes the count once more than 1000 ms have passed since the last update.
void UpdateFps(ShellState& shell, Platform& platform);

// Sets the background sound's volume to the volume setting, once per menu frame.
void SetBackgroundVolume(Platform& platform, int soundVolume);

}  // namespace tandem

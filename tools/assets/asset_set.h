#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"
#include "physics/sound_kind.h"

namespace tandem {

// One generated bitmap: its path below the output directory and its bit depth (24 or 32).
struct GeneratedImage {
  std::string path;
  int bits;
  Canvas canvas;
};

void AddWorldImages(std::vector<GeneratedImage>& out);   // bodies, liquids, icons, colours
void AddEffectImages(std::vector<GeneratedImage>& out);  // effects and lights
void AddGuiImages(std::vector<GeneratedImage>& out);     // window pieces, widgets, menu items

// The looping background tune, 16-bit mono at kTuneSampleRate.
constexpr int kTuneSampleRate = 22050;
std::vector<int16_t> MakeBackgroundTune();

// One variant (0-based) of a kind's sound effect, 16-bit mono at kTuneSampleRate.
std::vector<int16_t> MakeSoundEffect(SoundKind kind, int variant);

// Lightens (k > 0) or darkens (k < 0) a band of the given width along the edges of the canvas:
// light from the top left, shadow towards the bottom right.
void Bevel(Canvas& canvas, float width, float k);

}  // namespace tandem

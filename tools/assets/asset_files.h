#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace tandem {

// 24-bit: uncovered pixels (alpha < 0.5) become pure black, the colour key of the game; covered
// pixels never are pure black. 32-bit: BITMAPV5 header with an alpha mask, alpha kept.
bool WriteBmp(const std::string& path, const Canvas& canvas, int bits);
// An RGB PNG (uncompressed deflate blocks), for looking at the pictures.
bool WritePng(const std::string& path, const Canvas& canvas);
// 16-bit mono PCM.
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate);

}  // namespace tandem

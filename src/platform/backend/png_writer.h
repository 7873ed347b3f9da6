#pragma once

#include <cstdint>
#include <filesystem>

namespace tandem {

// Writes 8-bit RGB pixels as a PNG file; pixels are 0x00RRGGBB words, rows of stride words.
bool WritePng(const std::filesystem::path& path, int width, int height, const uint32_t* pixels,
              int stride);

}  // namespace tandem

/*
 * Builds small BMP files byte by byte so that tests can load images with known pixels.
 * WriteSolidBmp fills a pixel list with one colour and hands it to WriteBmp, which lays out
 * headers and rows in memory and writes them in one go. The target folder must already exist.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tandem::platform_testing {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Writes an uncompressed bottom-up BMP of 24 or 32 bits per pixel; pixels are row-major, top row
// first.
inline void WriteBmp(const std::filesystem::path& path, int width, int height,
                     const std::vector<Rgba>& pixels, int bits) {
  const int bytesPerPixel = bits / 8;
  // Rows are padded to multiples of 4 bytes: 2 pixels of 24 bits take 6 bytes, and (6 + 3) / 4 * 4
  // gives 8.
  const int rowSize = (width * bytesPerPixel + 3) / 4 * 4;
  const uint32_t dataSize = static_cast<uint32_t>(rowSize * height);
  // 14 bytes of file header and 40 of info header; fields not set below stay zero, which for
  // compression means none.
  std::vector<uint8_t> file(54 + dataSize, 0);
  auto put16 = [&](size_t at, uint32_t v) {
    file[at] = static_cast<uint8_t>(v);
    file[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  auto put32 = [&](size_t at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  put16(26, 1);
  put16(28, static_cast<uint32_t>(bits));
  put32(34, dataSize);
  for (int y = 0; y < height; ++y) {
    // A positive height in the header means the bottom row comes first: with height 2, y = 0 lands
    // in the second row.
    uint8_t* row = file.data() + 54 + static_cast<size_t>(rowSize) * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const Rgba& p = pixels[static_cast<size_t>(y) * width + x];
      uint8_t* out = row + x * bytesPerPixel;
      out[0] = p.b;
      out[1] = p.g;
      out[2] = p.r;
      if (bytesPerPixel == 4) out[3] = p.a;
    }
  }
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

// A width x height image of one colour.
inline void WriteSolidBmp(const std::filesystem::path& path, int width, int height, Rgba color,
                          int bits) {
  WriteBmp(path, width, height, std::vector<Rgba>(static_cast<size_t>(width) * height, color), bits);
}

}  // namespace tandem::platform_testing

/*
 * Times software rendering of whole frames without a window, from clearing the screen to the flip.
 * Each run writes a generated sprite into a temporary directory, points a platform at it, opens
 * the screen and loads the sprite as image 1, all before the timed loop. One path draws quads from
 * corners worked out here plus text, the other hands position, size and angle to the platform. The
 * directory is deleted only after the platform is released.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/headless_platform.h"

namespace tandem {
namespace {

// A 50x50 32-bit sprite written as a BMP: a round ball with a soft alpha edge, or with alpha 255
// inside and 0 outside.
void WriteSprite(const std::filesystem::path& path, bool soft = true) {
  constexpr int kSize = 50;
  // The 14-byte file header and 40-byte info header come before the pixels, so the file is 54 +
  // 10000 = 10054 bytes. Zero filling leaves the unset header fields, compression among them, at
  // 0.
  std::vector<uint8_t> file(54 + kSize * kSize * 4, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, kSize);
  put32(22, kSize);
  file[26] = 1;
  file[28] = 32;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Four bytes a pixel keep each row a multiple of four, so rows need no padding. The bytes
      // run blue, green, red, alpha.
      uint8_t* p = file.data() + 54 + (y * kSize + x) * 4;
      const double d = std::hypot(x - 24.5, y - 24.5) / 25.0;
      p[0] = static_cast<uint8_t>(x * 5);
      p[1] = static_cast<uint8_t>(y * 5);
      p[2] = 200;
      p[3] = static_cast<uint8_t>(d >= 1.0 ? 0 : 255 * (1.0 - d * d));
      if (!soft) p[3] = d >= 1.0 ? 0 : 255;  // binary alpha, as a colour-keyed image loads
    }
  }
  // The temporary stream closes at the end of this statement, so the file is complete before
  // LoadImage reads it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

// One busy 1280x1024 frame: 500 textured 50x50 quads (turned by `turn` degrees, alpha `alpha`)
// and 30 lines of text, then the flip. Soft sprites blend every pixel; keyed ones copy or skip.
void BusyFrame(benchmark::State& state, double turn, bool soft, int alpha) {
  // The process id keeps benchmark processes running at once out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("tandem_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  WriteSprite(dir / "sprite.bmp", soft);
  HeadlessOptions options;
  options.dataDirectory = dir;
  HeadlessPlatform platform(options);
  platform.OpenScreen(1280, 1024, false, "bench");
  platform.LoadImage(1, "sprite.bmp");
  std::vector<std::string> lines;
  for (int i = 0; i < 30; ++i) lines.push_back("status line " + std::to_string(i) + " : 1234/5678 fps 60");
  const double c = std::cos(turn * 3.1415926535 / 180.0), s = std::sin(turn * 3.1415926535 / 180.0);
  for (auto _ : state) {
    platform.ClearScreen({40, 60, 90});
    platform.BeginImagePass();
    for (int i = 0; i < 500; ++i) {
      // Centres span 40 to 1239 across and 40 to 979 down. A corner lies at most 35.4 from its
      // centre, so the quads stay on screen at any angle.
      const float cx = static_cast<float>(40 + (i * 53) % 1200), cy = static_cast<float>(40 + (i * 37) % 940);
      ScreenPoint corners[4];
      const double offsets[4][2] = {{-25, -25}, {25, -25}, {25, 25}, {-25, 25}};
      for (int k = 0; k < 4; ++k) {
        // At 30 degrees the offset (-25, -25) becomes about (-9.2, -34.2).
        corners[k] = {static_cast<float>(cx + offsets[k][0] * c - offsets[k][1] * s),
                      static_cast<float>(cy + offsets[k][0] * s + offsets[k][1] * c)};
      }
      platform.DrawImageQuad(1, corners, alpha);
    }
    platform.EndImagePass();
    platform.Begin2D();
    for (int i = 0; i < 30; ++i) {
      platform.DrawText(0, 450 + i * 18, lines[i], {255, 255, 255}, {0, 0, 0}, i % 2 == 0);
    }
    platform.End2D();
    platform.FlipScreen();
  }
  platform.Release();
  std::filesystem::remove_all(dir);
}

void BM_BusyFrameSoftUpright(benchmark::State& state) { BusyFrame(state, 0.0, true, 200); }
void BM_BusyFrameSoftTurned(benchmark::State& state) { BusyFrame(state, 30.0, true, 200); }
void BM_BusyFrameKeyedTurned(benchmark::State& state) { BusyFrame(state, 30.0, false, 255); }

// 200 rotated sprites through the scaled and rotated image path.
void BM_RotatedSprites(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("tandem_bench_r" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  WriteSprite(dir / "sprite.bmp");
  HeadlessOptions options;
  options.dataDirectory = dir;
  HeadlessPlatform platform(options);
  platform.OpenScreen(1280, 1024, false, "bench");
  platform.LoadImage(1, "sprite.bmp");
  int frame = 0;
  for (auto _ : state) {
    platform.ClearScreen({0, 0, 0});
    for (int i = 0; i < 200; ++i) {
      // Adding the frame number turns each sprite one degree further every iteration, so
      // successive frames differ.
      platform.DrawImage(1, (i * 61) % 1200, (i * 43) % 950, 40, 40, (i * 7 + frame) % 360, 255);
    }
    platform.FlipScreen();
    ++frame;
  }
  platform.Release();
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_BusyFrameSoftUpright)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrameSoftTurned)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrameKeyedTurned)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotatedSprites)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tandem

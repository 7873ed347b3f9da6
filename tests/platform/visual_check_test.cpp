#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/backend/headless_platform.h"
#include "test_bitmaps.h"
#include "support/temp_dir.h"

namespace tandem {
namespace {

using platform_testing::Rgba;
using support::TempDir;
using platform_testing::WriteBmp;

// Draws a small scene of every primitive; with TANDEM_VISUAL_CHECK_PNG set to a host path the
// frame is written there as a PNG for a person to look at.
TEST(VisualCheckTest, SceneOfEveryPrimitive) {
  TempDir dir("visual");
  std::filesystem::create_directories(dir.Path() / "bmps");
  std::vector<Rgba> checker(32 * 32);
  std::vector<Rgba> ball(32 * 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      checker[y * 32 + x] = ((x / 8 + y / 8) % 2) ? Rgba{230, 200, 40} : Rgba{40, 90, 200};
      if (y < 4) checker[y * 32 + x] = {220, 30, 30};  // marks the image's top edge
      const double d = std::hypot(x - 15.5, y - 15.5) / 16.0;
      ball[y * 32 + x] = d >= 1.0 ? Rgba{0, 0, 0, 0}
                                  : Rgba{255, 160, 60, static_cast<uint8_t>(255 * (1.0 - d))};
    }
  }
  WriteBmp(dir.Path() / "bmps" / "checker.bmp", 32, 32, checker, 24);
  WriteBmp(dir.Path() / "bmps" / "ball.bmp", 32, 32, ball, 32);

  HeadlessOptions options;
  options.dataDirectory = dir.Path();
  HeadlessPlatform p(options);
  ASSERT_TRUE(p.OpenScreen(400, 300, false, "visual"));
  ASSERT_TRUE(p.LoadImage(0, "bmps\\checker.bmp"));
  ASSERT_TRUE(p.LoadImage(1, "bmps\\ball.bmp"));
  p.LoadFont(FontId::kMessage, "Arial Rounded MT Bold", 20);

  p.ClearScreen({30, 30, 40});
  ASSERT_TRUE(p.BeginImagePass());
  const ScreenPoint upright[4] = {{20, 20}, {100, 20}, {100, 100}, {20, 100}};
  p.DrawImageQuad(0, upright, 255);
  const ScreenPoint skewed[4] = {{130, 30}, {210, 10}, {230, 90}, {140, 110}};
  p.DrawImageQuad(0, skewed, 160);
  const ScreenPoint backFace[4] = {{250, 20}, {250, 100}, {330, 100}, {330, 20}};
  p.DrawImageQuad(0, backFace, 255);  // counter-clockwise: culled
  for (int i = 0; i < 6; ++i) {
    p.DrawImage(0, 20 + i * 60, 130, 40, 20, i * 30.0, 255);
  }
  p.SetBlendMode(BlendMode::kAdditive);
  for (int i = 0; i < 3; ++i) p.DrawImage(1, 250 + i * 20, 20, 64, 64, 0.0, 255);
  p.SetBlendMode(BlendMode::kNormal);
  p.EndImagePass();

  p.Begin2D();
  p.DrawBox(20, 180, 100, 40, {255, 100, 255}, false);
  p.DrawBox(130, 180, 100, 40, {60, 160, 60}, true);
  p.DrawLine(240, 180, 380, 220, {255, 255, 255});
  p.DrawText(20, 235, "fps : 60", {255, 255, 255}, {0, 0, 0}, false);
  p.DrawText(20, 260, "Bad Solution Window", {255, 220, 120}, {}, true, FontId::kMessage);
  p.End2D();
  p.FlipScreen();

  // The back-facing quad left the background; the others drew.
  const Color back = p.PixelAt(290, 95);
  EXPECT_EQ(back.r, 30);
  EXPECT_EQ(p.PixelAt(22, 22).r, 220);  // top edge of the upright quad
  if (const char* path = std::getenv("TANDEM_VISUAL_CHECK_PNG")) {
    EXPECT_TRUE(p.SaveScreenshot(path));
  }
}

}  // namespace
}  // namespace tandem

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/backend/screen_renderer.h"
#include "platform/file_system.h"
#include "test_bitmaps.h"
#include "support/temp_dir.h"

namespace tandem {
namespace {

using platform_testing::Rgba;
using support::TempDir;
using platform_testing::WriteBmp;
using platform_testing::WriteSolidBmp;

// The image pass as the desktop backend draws it: textures through an SDL renderer into a target
// texture of the game picture, on every renderer this machine offers (the dummy video driver has
// the software renderer, which lacks custom blend modes; a GPU renderer has them).
class SdlDrawingTest : public ::testing::TestWithParam<int> {
 protected:
  SdlDrawingTest() : dir_("sdl_drawing"), files_(dir_.Path()), screen_(files_) {}

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // A real display may refuse to start video again at once; the dummy driver never does.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    window_ = SDL_CreateWindow("draw", 0, 0, 64, 64, 0);
    ASSERT_NE(window_, nullptr);
    const int driver = GetParam();
    if (driver >= SDL_GetNumRenderDrivers()) GTEST_SKIP() << "no render driver " << driver;
    SDL_RendererInfo info;
    SDL_GetRenderDriverInfo(driver, &info);
    name_ = info.name;
    SDL_Renderer* renderer = SDL_CreateRenderer(window_, driver, SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr) GTEST_SKIP() << name_ << " does not start here";
    screen_.Attach(renderer, 64, 64);
    picture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, 64, 64);
    ASSERT_NE(picture_, nullptr);
    SDL_SetRenderTarget(renderer, picture_);
  }

  void TearDown() override {
    if (picture_ != nullptr) SDL_DestroyTexture(picture_);
    screen_.Release();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  Color Pixel(int x, int y) {
    uint32_t p = 0;
    EXPECT_TRUE(screen_.ReadPixels(x, y, 1, 1, &p));
    return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
  }

  ::testing::AssertionResult PixelIs(int x, int y, Color want, int tolerance = 0) {
    const Color got = Pixel(x, y);
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << name_ << " pixel (" << x << "," << y << ") is (" << int(got.r) << "," << int(got.g)
           << "," << int(got.b) << "), want (" << int(want.r) << "," << int(want.g) << ","
           << int(want.b) << ")";
  }

  TempDir dir_;
  FileSystem files_;
  ScreenRenderer screen_;
  SDL_Window* window_ = nullptr;
  SDL_Texture* picture_ = nullptr;
  std::string name_;
};

// Source factor ONE, destination factor DESTALPHA: the colour adds in full at any draw alpha,
// also for sprites, and a premultiplied glow adds its colour as it is.
TEST_P(SdlDrawingTest, AdditiveDrawingAddsTheColourWhateverTheAlpha) {
  WriteSolidBmp(dir_.Path() / "green.bmp", 8, 8, {0, 200, 0}, 24);
  WriteBmp(dir_.Path() / "glow.bmp", 2, 2, std::vector<Rgba>(4, Rgba{0, 60, 90, 128}), 32);
  ASSERT_TRUE(screen_.LoadImage(1, "green.bmp"));
  ASSERT_TRUE(screen_.LoadImage(2, "glow.bmp"));
  screen_.Clear({100, 0, 0});
  screen_.SetBlendMode(BlendMode::kAdditive);
  const ScreenPoint quad[4] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
  screen_.DrawImageQuad(1, quad, 100);
  screen_.DrawImage(1, 20, 0, 16, 16, 0.0, 100);
  screen_.DrawImage(1, 20, 0, 16, 16, 0.0, 100);  // 200 + 200 saturates
  const ScreenPoint low[4] = {{0, 40}, {16, 40}, {16, 56}, {0, 56}};
  screen_.DrawImageQuad(2, low, 100);
  screen_.SetBlendMode(BlendMode::kNormal);
  screen_.DrawImage(1, 40, 0, 16, 16, 0.0, 128);
  SDL_RenderFlush(screen_.Handle());
  EXPECT_TRUE(PixelIs(8, 8, {100, 200, 0}, 1));
  EXPECT_TRUE(PixelIs(28, 8, {100, 255, 0}, 1));
  EXPECT_TRUE(PixelIs(8, 48, {100, 60, 90}, 1));
  EXPECT_TRUE(PixelIs(48, 8, {50, 100, 0}, 2));  // normal blending still weighs by alpha
}

// A self-intersecting quad: its clockwise triangle (corners 1, 2, 3) is drawn, its
// counter-clockwise one (1, 3, 4) is culled on its own; whole counter-clockwise quads vanish.
TEST_P(SdlDrawingTest, EachTriangleOfAQuadIsCulledByItsOwnWinding) {
  WriteSolidBmp(dir_.Path() / "white.bmp", 4, 4, {255, 255, 255}, 24);
  ASSERT_TRUE(screen_.LoadImage(1, "white.bmp"));
  screen_.Clear({0, 0, 0});
  const ScreenPoint bowTie[4] = {{0, 0}, {40, 0}, {0, 32}, {24, 40}};
  screen_.DrawImageQuad(1, bowTie, 128);
  const ScreenPoint counter[4] = {{40, 40}, {40, 60}, {60, 60}, {60, 40}};
  screen_.DrawImageQuad(1, counter, 255);
  SDL_RenderFlush(screen_.Handle());
  EXPECT_TRUE(PixelIs(20, 4, {128, 128, 128}, 2));
  EXPECT_TRUE(PixelIs(3, 20, {128, 128, 128}, 2));
  EXPECT_TRUE(PixelIs(6, 32, {0, 0, 0}));
  EXPECT_TRUE(PixelIs(50, 50, {0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Renderers, SdlDrawingTest, ::testing::Range(0, 4),
                         [](const auto& info) { return "driver" + std::to_string(info.param); });

}  // namespace
}  // namespace tandem

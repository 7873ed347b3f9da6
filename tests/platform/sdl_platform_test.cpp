/*
 * Takes the desktop backend through one whole session in order: start, open a screen, load an
 * image, draw and flip frames, save a screenshot, try sound, release. The bitmap it draws is
 * written to a temporary folder that serves as the data directory. A machine without an SDL
 * renderer skips everything after the display mode checks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/backend/backends.h"
#include "test_bitmaps.h"
#include "support/temp_dir.h"

namespace tandem {
namespace {

using support::TempDir;
using platform_testing::WriteSolidBmp;

// The desktop backend on SDL's dummy video and audio drivers: no display is needed, but the
// window, renderer, target texture, pacing and screenshots are the real code.
TEST(SdlPlatformTest, DrawsIntoTheGamePictureAndPacesFlips) {
  // The last argument 0 keeps a driver already chosen in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  TempDir dir("sdl");
  std::filesystem::create_directories(dir.Path() / "bmps");
  WriteSolidBmp(dir.Path() / "bmps" / "red.bmp", 8, 8, {255, 0, 0}, 24);
  auto platform = CreateSdlPlatform(dir.Path());
  ASSERT_TRUE(platform->InitSprite());
  const auto modes = platform->ListDisplayModes();
  // Strictly ascending neighbours mean the list is sorted and has no duplicates; an empty or
  // one-entry list passes.
  for (size_t i = 1; i < modes.size(); ++i) {
    EXPECT_TRUE(std::tie(modes[i - 1].width, modes[i - 1].height, modes[i - 1].depth,
                         modes[i - 1].refresh) <
                std::tie(modes[i].width, modes[i].height, modes[i].depth, modes[i].refresh));
  }
  if (!platform->OpenScreen(320, 200, true, "Bad Solution Window")) {
    GTEST_SKIP() << "no SDL renderer on this machine";
  }
  EXPECT_EQ(platform->ScreenWidth(), 320);
  EXPECT_GT(platform->TextWidth("fps : 60"), 0);
  EXPECT_TRUE(platform->IsScreenActive());
  // The folder on disk is lower case, so loading must ignore case as well as accept the backslash.
  ASSERT_TRUE(platform->LoadImage(1, "BMPS\\red.bmp"));
  EXPECT_FALSE(platform->LoadImage(2, "bmps\\missing.bmp"));

  platform->FlipScreen();  // the pacing counts from here
  // Only a lower limit on the elapsed time is checked, so a slow machine cannot fail it.
  const uint64_t start = platform->Ticks();
  for (int frame = 0; frame < 6; ++frame) {
    platform->PollWindowEvents();
    platform->PollKeyboard();
    platform->PollMouse();
    platform->ClearScreen({0, 0, 80});
    ASSERT_TRUE(platform->BeginImagePass());
    const ScreenPoint quad[4] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    platform->DrawImageQuad(1, quad, 255);
    platform->EndImagePass();
    platform->Begin2D();
    platform->DrawText(60, 10, "fps : 60", {255, 255, 255}, {0, 0, 0}, false);
    platform->End2D();
    platform->FlipScreen();
  }
  // Six more flips at no more than 60 per second take about six frame periods (100 ms).
  EXPECT_GE(platform->Ticks() - start, 75u);
  EXPECT_GE(platform->MouseX(), 0);
  EXPECT_LT(platform->MouseX(), 320);

  const auto shot = dir.Path() / "shot.png";
  ASSERT_TRUE(platform->SaveScreenshot(shot.string()));
  std::ifstream in(shot, std::ios::binary);
  // Not null-terminated, hence the explicit lengths in the comparison; a failed read leaves zeros,
  // which do not match.
  char signature[8] = {};
  in.read(signature, 8);
  EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));

  if (platform->InitSound()) {
    // No sound was loaded under 1, yet the calls on it must still return normally.
    EXPECT_FALSE(platform->LoadSound(1, "Sounds\\none.wav"));
    platform->SetSoundVolume(1, 150);
    platform->PlaySoundLooped(1);
    platform->StopSound(1);
  }
  platform->Release();
  // Releasing twice must be harmless.
  platform->Release();
}

}  // namespace
}  // namespace tandem

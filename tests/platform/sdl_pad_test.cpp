#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/backend/backends.h"
#include "platform/input_tap.h"
#include "test_bitmaps.h"
#include "support/temp_dir.h"

namespace tandem {
namespace {

using support::TempDir;

// A virtual game controller plugged into SDL while the desktop backend runs on the dummy video
// driver: plugging in, a button, a stick and pulling out reach the pad polls and the recording.
TEST(SdlPads, AVirtualPadIsPluggedPressedAndPulledOutAndRecorded) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The dummy window never has the focus; pads only talk to a focused game otherwise.
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  TempDir dir("sdl_pads");
  InputTapOptions options;
  options.recordPath = (dir.Path() / "pads.rec").string();
  options.recordStart = {5, "levels\\world_1.lvl"};
  auto platform = std::make_unique<InputTap>(CreateSdlPlatform(dir.Path()), options);
  ASSERT_TRUE(platform->InitSprite());
  if (!platform->OpenScreen(320, 200, true, "pads")) GTEST_SKIP() << "no SDL renderer";
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                              SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0 || !SDL_IsGameController(index)) GTEST_SKIP() << "no virtual game controller";
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr);

  platform->PollPads();
  ASSERT_EQ(platform->PadCount(), 1);
  const int device = platform->Pad(0).device;
  EXPECT_GT(device, 0);

  // Pressed and released between two polls: held by one poll, let go by the next.
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickUpdate();
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  SDL_JoystickUpdate();
  platform->FlipScreen();
  platform->PollPads();
  EXPECT_TRUE(platform->Pad(0).Held(PadButton::kA));
  EXPECT_LT(platform->Pad(0).Axis(PadAxis::kLeftX), -20000);
  platform->FlipScreen();
  platform->PollPads();
  EXPECT_FALSE(platform->Pad(0).Held(PadButton::kA));

  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
  platform->FlipScreen();
  platform->PollPads();
  EXPECT_EQ(platform->PadCount(), 0);
  platform->Release();
  platform.reset();  // closes the recording

  std::ifstream in(dir.Path() / "pads.rec");
  std::stringstream text;
  text << in.rdbuf();
  const std::string pad = " pad " + std::to_string(device);
  EXPECT_NE(text.str().find("seed 5\nlevel levels\\world_1.lvl\n"), std::string::npos);
  EXPECT_NE(text.str().find("0" + pad + " plug"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("1" + pad + " button a down\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("2" + pad + " button a up\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("3" + pad + " unplug\n"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace tandem

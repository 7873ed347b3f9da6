/*
 * Opens the settings window of a fake-platform game and checks how it rebinds keys, follows volume
 * bars and saves both. A fixture binds twelve known key codes, opens the window and makes it
 * active; tests then put button states, bar values or scripted key polls in place and call the
 * per-frame handler directly, with no GUI pass in between. Results are read back from the key map,
 * the settings, the message board and the ini files in the fixture's directory. Key capture, key
 * assignment and settings reading are also tested on their own.
 */
#include "frontend/settings_window.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/key_bindings.h"
#include "frontend/settings_step.h"
#include "gui/menu_fixture.h"
#include "shell/contexts.h"

namespace tandem {
namespace {

using KeyPoll = ScriptedPlatform::KeyPoll;

// The window pointer refers to an element of the GUI's window list, so it must not be used once
// that window has been closed.
struct SettingsFixture : MenuFixture {
  Window* window = nullptr;
  SettingsFixture() {
    stepPhysics = false;
    // The codes follow the order of kKeyActions: the first player's six actions, then the
    // second's. Later expectations rely on them, such as jump at 200 and left at 203.
    const int codes[12] = {200, 208, 203, 205, 54, 157, 17, 31, 30, 32, 16, 18};
    for (int k = 0; k < 12; ++k) game.keyMap.Set(kKeyActions[k], static_cast<int16_t>(codes[k]));
    OpenSettingsWindow(FrontendOf(game));
    window = &game.sim.gui.windows.back();
    // The handler applies bar values while this window is the active one, so without this line the
    // volume tests would see no change.
    game.sim.gui.activeWindow = window;
  }
  // Button slot k (1-based) released over in this frame, then the handler.
  void Release(int slot) {
    // The state is written by hand because no mouse input is processed here; slot 1 is jump, slot
    // 12 grab2 and slot 13 "save keys".
    window->buttons[slot - 1].state = kMouseReleased;
    UpdateKeySettings(FrontendOf(game));
    // A successful save closes the window, which leaves the pointer dangling; the state is cleared
    // only if a window remains, so that the next call does not count the same click again.
    if (!game.sim.gui.windows.empty()) window->buttons[slot - 1].state = 0;
  }
  std::string LastMessage() const {
    return game.sim.board.messages.empty() ? "" : game.sim.board.messages.back().text;
  }
};

TEST(SettingsWindow, OpensWithTheKeyButtonsInActionOrderAndTheVolumeAt100) {
  SettingsFixture f;
  const Window& w = *f.window;
  EXPECT_EQ(w.title, "settings");
  EXPECT_EQ(w.x, 415);
  EXPECT_EQ(w.y, 337);
  EXPECT_EQ(w.width, 450);
  EXPECT_EQ(w.height, 370);
  ASSERT_EQ(w.buttons.size(), 13u);
  for (int k = 0; k < 12; ++k) {
    std::string action = kKeyActions[k];
    // The second player's action names end in "2", which the captions leave out: "jump2" is shown
    // as "jump" in the column 200 to the right.
    if (k >= 6) action.pop_back();
    EXPECT_EQ(w.buttons[k].text, action) << k;
    EXPECT_EQ(w.buttons[k].x, w.buttons[k % 6].x + (k >= 6 ? 200 : 0)) << k;
  }
  EXPECT_EQ(w.buttons[12].text, "save keys");
  // Music, effects and master.
  ASSERT_EQ(w.trackBars.size(), 3u);
  for (const TrackBar& bar : w.trackBars) EXPECT_EQ(bar.value, 100.0f);
  // The four labels above, the pad of each player (none without pads), then the effects and
  // master bars' labels.
  ASSERT_EQ(w.labels.size(), 8u);
  EXPECT_EQ(w.labels[3].text, "sound volume : ");
  EXPECT_EQ(w.labels[4].text, "pad: none");
  EXPECT_EQ(w.labels[5].text, "pad: none");
  EXPECT_EQ(w.labels[5].x, w.labels[4].x + 200);
  EXPECT_EQ(w.labels[6].text, "effects : ");
  EXPECT_EQ(w.labels[7].text, "master : ");
}

// The effects and master bars follow the settings too, and settings.ini keeps all three once
// the mouse lets the bar go; the window opens with the bars where settings.ini left them.
TEST(UpdateKeySettings, VolumeBarsAreKeptInSettingsIniOnceLetGo) {
  SettingsFixture f;
  f.dir.Write("settings.ini", "ScreenSolution(1280,1024)\r\nWindowed(1)\r\n");
  f.window->trackBars[0].value = 60.0f;
  f.window->trackBars[1].value = 25.0f;
  f.window->trackBars[2].value = 80.0f;
  // While the button is held the new volumes take effect at once, but the file must stay byte for
  // byte as it was.
  f.game.sim.gui.mouseState = kMouseHeld;
  UpdateKeySettings(FrontendOf(f.game));
  EXPECT_EQ(f.game.settings.soundVolume, 60);
  EXPECT_EQ(f.game.settings.effectsVolume, 25);
  EXPECT_EQ(f.game.settings.masterVolume, 80);
  EXPECT_EQ(f.dir.Read("settings.ini"), "ScreenSolution(1280,1024)\r\nWindowed(1)\r\n");
  f.game.sim.gui.mouseState = kMouseReleased;
  UpdateKeySettings(FrontendOf(f.game));
  const std::string saved = f.dir.Read("settings.ini");
  EXPECT_NE(saved.find("MusicVolume(60)\r\nEffectsVolume(25)\r\nMasterVolume(80)\r\n"),
            std::string::npos)
      << saved;

  SettingsFixture again;
  again.dir.Write("settings.ini", saved + "Muted(1)\r\n");
  ASSERT_TRUE(ReadSettings(FrontendOf(again.game)));
  EXPECT_EQ(again.game.settings.soundVolume, 60);
  EXPECT_EQ(again.game.settings.effectsVolume, 25);
  EXPECT_EQ(again.game.settings.masterVolume, 80);
  EXPECT_TRUE(again.game.settings.muted);
  // The fixture opened its window before the file was read, with the bars still at 100. A new one
  // must be opened to pick up 60, 25 and 80.
  CloseAllWindows(again.game.sim.gui);
  OpenSettingsWindow(FrontendOf(again.game));
  const Window& w = again.game.sim.gui.windows.back();
  ASSERT_EQ(w.trackBars.size(), 3u);
  EXPECT_EQ(w.trackBars[0].value, 60.0f);
  EXPECT_EQ(w.trackBars[1].value, 25.0f);
  EXPECT_EQ(w.trackBars[2].value, 80.0f);
}

TEST(ReadSettings, VolumesOutOfRangeAreClamped) {
  SettingsFixture f;
  // One value above the range, one below it and one that is no number, which is expected to read
  // as 0.
  f.dir.Write("settings.ini", "MusicVolume(150)\r\nEffectsVolume(-5)\r\nMasterVolume(x)\r\n");
  ASSERT_TRUE(ReadSettings(FrontendOf(f.game)));
  EXPECT_EQ(f.game.settings.soundVolume, 100);
  EXPECT_EQ(f.game.settings.effectsVolume, 0);
  EXPECT_EQ(f.game.settings.masterVolume, 0);
}

TEST(SetKey, RefusesACodeAnyActionHolds) {
  // A refusal leaves jump at the fixture's 200. The green value also picks the expected red: 0
  // means a red message, 255 a green one.
  struct Case {
    int16_t code;
    int16_t jumpAfter;
    const char* message;
    uint8_t green;
  } cases[] = {{203, 200, "key already in use !", 0},  // left's key
               {200, 200, "key already in use !", 0},  // its own key
               {57, 57, "key set (jump=57)", 255}};
  for (const Case& c : cases) {
    // A new fixture for each case keeps the message count at one and jump at 200 beforehand.
    SettingsFixture f;
    SetKey(f.game.keyMap, f.game.sim.board, "jump", c.code);
    EXPECT_EQ(f.game.keyMap["jump"], c.jumpAfter);
    ASSERT_EQ(f.game.sim.board.messages.size(), 1u);
    const Message& m = f.game.sim.board.messages.back();
    EXPECT_EQ(m.text, c.message);
    EXPECT_EQ(m.life, 1000);
    EXPECT_EQ(m.red, c.green ? 0 : 255);
    EXPECT_EQ(m.green, c.green);
    EXPECT_EQ(m.blue, 0);
  }
}

TEST(CaptureKey, BindsTheLowestCodeHeldAtTheLastPollBeforeARelease) {
  // Each poll lists the held keys, then the released ones. In the last case the releasing poll
  // still holds 48, so 48 is expected although 30 went up. In "B alone" it holds nothing, so the
  // 48 of the poll before stands. A release with no key seen held gives 0.
  struct Case {
    const char* name;
    std::vector<KeyPoll> polls;
    int16_t code;
  } cases[] = {
      {"A held, B tapped", {{{}, {}}, {{30}, {}}, {{30, 48}, {}}, {{30}, {48}}}, 30},
      {"B alone", {{{48}, {}}, {{}, {48}}}, 48},
      {"released at once", {{{}, {57}}}, 0},
      {"lower key let go first", {{{30, 48}, {}}, {{48}, {30}}}, 48},
  };
  for (const Case& c : cases) {
    SettingsFixture f;
    f.platform.keyPolls.assign(c.polls.begin(), c.polls.end());
    f.platform.keyPolls.push_back({});  // never reached: the platform would ask to quit here
    EXPECT_EQ(CaptureKey(f.platform, 150, 1280, 1024), c.code) << c.name;
    EXPECT_EQ(f.platform.keyboardPolls, static_cast<int>(c.polls.size())) << c.name;
    EXPECT_EQ(f.platform.sleeps, static_cast<int>(c.polls.size())) << c.name;
  }
}

TEST(CaptureKey, ShowsOnePromptFrameAndEndsWhenThePlatformQuits) {
  SettingsFixture f;
  // No key is ever released here, so the capture ends through the platform's quit and still
  // returns the 30 it saw held.
  f.platform.keyPolls = {{{30}, {}}, {{30}, {}}};
  EXPECT_EQ(CaptureKey(f.platform, 150, 1280, 1024), 30);
  EXPECT_EQ(f.platform.loadedImages[173], "<capture>");
  // Two polls were scripted, yet the prompt is drawn and flipped once, before or outside the
  // polling.
  EXPECT_EQ(f.platform.CallsOf("flip").size(), 1u);
  const auto texts = f.platform.CallsOf("text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Press A Key");
  // The text is placed from the middle of the 1280 by 1024 screen passed in, 44 to the left and 8
  // up.
  EXPECT_EQ(texts[0].x, 640 - 44);
  EXPECT_EQ(texts[0].y, 512 - 8);
  const auto images = f.platform.CallsOf("image");
  ASSERT_FALSE(images.empty());
  EXPECT_EQ(images[0].image, 173);
  EXPECT_EQ(images[0].alpha, 100);
  EXPECT_EQ(f.platform.CallsOf("quad").front().corners[0].x, 590);
}

TEST(UpdateKeySettings, JumpIsCheckedTheOtherActionsAreSetDirectly) {
  SettingsFixture f;
  f.platform.keyPolls = {{{203}, {}}, {{}, {203}}, {}};
  f.Release(1);  // jump onto left's key
  EXPECT_EQ(f.game.keyMap["jump"], 200);
  EXPECT_EQ(f.LastMessage(), "key already in use !");
  f.platform.keyPolls = {{{200}, {}}, {{}, {200}}, {}};
  f.Release(3);  // left onto jump's key: accepted silently, both share it
  EXPECT_EQ(f.game.keyMap["left"], 200);
  // The count is still one, from the refused jump, which shows that setting left added no message.
  EXPECT_EQ(f.game.sim.board.messages.size(), 1u);
  f.platform.keyPolls = {{{44}, {}}, {{}, {44}}, {}};
  f.Release(12);  // grab2
  EXPECT_EQ(f.game.keyMap["grab2"], 44);
  f.platform.keyPolls = {{{57}, {}}, {{}, {57}}, {}};
  f.Release(1);
  EXPECT_EQ(f.game.keyMap["jump"], 57);
  EXPECT_EQ(f.LastMessage(), "key set (jump=57)");
}

TEST(UpdateKeySettings, SaveKeysWritesKeysIniAndClosesTheWindow) {
  SettingsFixture f;
  f.game.keyMap.Set("jump", 57);
  f.Release(13);
  EXPECT_EQ(f.dir.Read("keys.ini"),
            "jump(57)\r\nslide(208)\r\nleft(203)\r\nright(205)\r\nshock(54)\r\ngrab(157)\r\n"
            "jump2(17)\r\nslide2(31)\r\nleft2(30)\r\nright2(32)\r\nshock2(16)\r\ngrab2(18)\r\n");
  EXPECT_TRUE(f.game.sim.gui.windows.empty());
  EXPECT_EQ(f.game.sim.gui.activeWindow, nullptr);
}

// A keys.ini the player made read-only is not replaced: "save keys" says so and the window stays
// open with the bindings still set.
TEST(UpdateKeySettings, SaveKeysThatCannotWriteSaysSoAndKeepsTheWindow) {
  SettingsFixture f;
  f.dir.Write("keys.ini", "jump(200)\r\n");
  // This replaces all permissions with owner read, so the existing file can be read back but not
  // written.
  std::filesystem::permissions(f.dir.Path() / "keys.ini", std::filesystem::perms::owner_read);
  f.game.keyMap.Set("jump", 57);
  f.Release(13);
  EXPECT_EQ(f.dir.Read("keys.ini"), "jump(200)\r\n");
  EXPECT_EQ(f.LastMessage(), "keys not saved, keys.ini: the file is read-only");
  EXPECT_EQ(f.game.sim.board.messages.back().red, 255);
  ASSERT_EQ(f.game.sim.gui.windows.size(), 1u);
  EXPECT_EQ(f.game.keyMap["jump"], 57);
}

TEST(UpdateKeySettings, VolumeFollowsTheTrackBarWhileTheWindowIsActive) {
  SettingsFixture f;
  // Bar values round to the nearest whole number and ties go to the even one: 37.5 and 38.5 both
  // give 38.
  struct Case {
    float value;
    int32_t volume;
  } cases[] = {{37.5f, 38}, {38.5f, 38}, {0.0f, 0}, {45.45f, 45}};
  for (const Case& c : cases) {
    f.window->trackBars[0].value = c.value;
    UpdateKeySettings(FrontendOf(f.game));
    EXPECT_EQ(f.game.settings.soundVolume, c.volume) << c.value;
  }
  f.game.sim.gui.activeWindow = nullptr;
  f.window->trackBars[0].value = 90.0f;
  UpdateKeySettings(FrontendOf(f.game));
  // The bar stands at 90, but the volume keeps the 45 of the last case because no window is
  // active.
  EXPECT_EQ(f.game.settings.soundVolume, 45);
}

}  // namespace
}  // namespace tandem

/*
 * Runs the settings window, where the player rebinds keys, changes volumes and sees the pads in
 * use. OpenSettingsWindow creates buttons, labels and track bars in an order that the other
 * functions rely on, since they reach widgets by index. UpdateKeySettings runs every menu frame:
 * it refreshes the pad names, copies the bars into the settings and handles released buttons, with
 * CaptureKey holding up the game until a key is chosen. Volumes are saved when the mouse lets go,
 * while key bindings reach disk through the save button.
 */
#include "frontend/settings_window.h"

#include <algorithm>

#include "frontend/frontend_context.h"
#include "frontend/key_bindings.h"
#include "frontend/settings_step.h"
#include "gameplay/pad_control.h"
#include "gui/panel.h"
#include "gui/window.h"
#include "physics/vec2.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "render/image_registry.h"
#include "script/messages.h"

namespace tandem {

namespace {

constexpr int kCapturePollMs = 20;
// Counted from 1 after the twelve key buttons, hence the - 1 where it is used as an index.
constexpr int kSaveKeysButton = 13;
constexpr int kPadLabels = 4;  // labels 5 and 6 name each player's pad
constexpr size_t kPadNameLength = 24;
constexpr int kVolumeBars = 3;  // music, effects, master

struct KeyButton {
  int x, y;
  const char* text;
};

// Player 1's six buttons; player 2's are the same shifted 200 pixels to the right.
constexpr KeyButton kKeyButtons[6] = {{100, 110, "jump"},  {100, 150, "slide"}, {50, 150, "left"},
                                      {150, 150, "right"}, {50, 200, "shock"},  {100, 200, "grab"}};

}  // namespace

void OpenSettingsWindow(const FrontendContext& ctx) {
  Gui& gui = ctx.gui;
  CreateWindow(gui, RoundToInt(ctx.camera.screenWidth / 2 - 225),
               RoundToInt(ctx.camera.screenHeight / 2 - 175), 450, 370, kSettingsTitle);
  Window& window = *gui.current;
  CreateText(gui, window, 50, 40, "controls:");
  CreateText(gui, window, 100, 80, "player 1");
  CreateText(gui, window, 300, 80, "player 2");
  // Player 1's six buttons take slots 1 to 6 and player 2's take 7 to 12; the second jump button
  // lies at x = 100 + 200 = 300.
  for (int shift : {0, 200}) {
    for (const KeyButton& b : kKeyButtons) CreateButton(gui, window, b.x + shift, b.y, 40, 30, b.text);
  }
  CreateButton(gui, window, 50, 280, 100, 20, "save keys");
  CreateText(gui, window, 50, 320, "sound volume : ");
  CreateTrackBar(gui, window, 160, 325, 100, 10, ctx.settings.soundVolume);
  // These two empty labels are the fifth and sixth, at indexes 4 and 5, which ShowPadAssignment
  // fills.
  CreateText(gui, window, 50, 245, "");
  CreateText(gui, window, 250, 245, "");
  // Music (above), effects and master start where settings.ini left them.
  CreateText(gui, window, 280, 300, "effects : ");
  CreateTrackBar(gui, window, 340, 305, 80, 10, ctx.settings.effectsVolume);
  CreateText(gui, window, 280, 320, "master : ");
  CreateTrackBar(gui, window, 340, 325, 80, 10, ctx.settings.masterVolume);
  ShowPadAssignment(ctx);
}

void ShowPadAssignment(const FrontendContext& ctx) {
  const int padCount = ctx.platform.PadCount();
  for (Window& window : ctx.gui.windows) {
    if (window.title != kSettingsTitle || window.labels.size() < kPadLabels + 2) continue;
    for (int player = 0; player < 2; ++player) {
      const int index = PadIndexFor(player, padCount);
      std::string text = "pad: none";
      if (index >= 0) {
        std::string name = ctx.platform.Pad(index).name;
        // An unnamed pad is shown by its number counted from 1, so index 0 reads "pad 1".
        if (name.empty()) name = "pad " + std::to_string(index + 1);
        if (name.size() > kPadNameLength) name.resize(kPadNameLength);
        text = "pad: " + name;
      }
      window.labels[kPadLabels + player].text = text;
    }
  }
}

void UpdateKeySettings(const FrontendContext& ctx) {
  ShowPadAssignment(ctx);
  Window* window = ctx.gui.activeWindow;
  if (window == nullptr || window->title != kSettingsTitle) return;
  Settings& settings = ctx.settings;
  // The order must match the creation order of the track bars, as both are walked with the same k.
  int32_t* const volumes[kVolumeBars] = {&settings.soundVolume, &settings.effectsVolume,
                                         &settings.masterVolume};
  const int bars = std::min<int>(static_cast<int>(window->trackBars.size()), kVolumeBars);
  for (int k = 0; k < bars; ++k) {
    const int32_t volume = RoundToInt(window->trackBars[k].value);
    // A change is just noted here, so dragging a bar does not write the file on every frame.
    if (volume != *volumes[k]) settings.volumesChanged = true;
    *volumes[k] = volume;
  }
  // settings.ini keeps the volumes once the bar is let go.
  if (settings.volumesChanged && ctx.gui.mouseState != kMouseHeld &&
      ctx.gui.mouseState != kMousePressed) {
    // Cleared before the save, so a failed write is reported once and not tried again each frame.
    settings.volumesChanged = false;
    if (const WriteResult saved = SaveSettings(ctx); !saved) {
      AddMessage(ctx.board, std::string("settings.ini not rewritten: ") + saved.Text(), 1000, 255,
                 0, 0);
    }
  }
  // The smaller count keeps the index inside both lists and leaves out the save button, which lies
  // after the key buttons.
  const int keyButtons = std::min<int>(static_cast<int>(window->buttons.size()), kKeyActions.size());
  for (int k = 0; k < keyButtons; ++k) {
    if (window->buttons[k].state != kMouseReleased) continue;
    const int16_t code = CaptureKey(ctx.platform, ctx.images.guiBase, ctx.camera.screenWidth,
                                    ctx.camera.screenHeight);
    const std::string action = kKeyActions[k];
    if (action == "jump") {
      SetKey(ctx.keyMap, ctx.board, action, code);
    } else {
      ctx.keyMap.Set(action, code);
    }
  }
  if (static_cast<int>(window->buttons.size()) >= kSaveKeysButton &&
      window->buttons[kSaveKeysButton - 1].state == kMouseReleased) {
    // A file that could not be written keeps the window open, so the keys can be saved again.
    if (const WriteResult saved = SaveKeys(ctx.platform.Files(), ctx.keyMap); !saved) {
      AddMessage(ctx.board, std::string("keys not saved, keys.ini: ") + saved.Text(), 1000, 255, 0,
                 0);
      return;
    }
    // Comes last because the window pointer may no longer be valid once the window is closed.
    GuiContext context = GuiOf(ctx);
    CloseWindow(context, *window);
  }
}

int16_t CaptureKey(Platform& platform, int guiBase, double screenWidth, double screenHeight) {
  const int width = RoundToInt(screenWidth);
  const int height = RoundToInt(screenHeight);
  const int picture = guiBase + kGuiCapture;
  // The picture must be taken before the screen is cleared, since it is drawn back as the backdrop
  // of the prompt.
  platform.CaptureScreen(picture, 0, 0, width, height);

  platform.ClearScreen(Color{0, 0, 0});
  if (platform.BeginImagePass()) {
    platform.DrawImage(picture, 0, 0, width, height, 0.0, 100);
    DrawPanel(platform, RoundToInt(screenWidth / 2 - 50), RoundToInt(screenHeight / 2 - 25), 100,
              50, 16, guiBase + kGuiButtonFill, guiBase + kGuiButtonCorner,
              guiBase + kGuiButtonEdge, 150);
    platform.EndImagePass();
  }
  platform.Begin2D();
  const std::string prompt = "Press A Key";
  platform.DrawText(RoundToInt(screenWidth / 2) - platform.TextWidth(prompt) / 2,
                    RoundToInt(screenHeight / 2) - platform.TextHeight(prompt) / 2, prompt,
                    Color{255, 255, 255}, Color{0, 0, 0}, true);
  platform.End2D();
  platform.FlipScreen();

  // Keeps its value through polls with no key held: key 30 held in one poll and released in the
  // next returns 30. A quit request before any key press returns 0.
  int16_t code = 0;
  do {
    platform.PollKeyboard();
    for (int key = 0; key < kKeyCount; ++key) {
      if (platform.KeyHeld(key)) {
        code = static_cast<int16_t>(key);
        break;
      }
    }
    platform.Sleep(kCapturePollMs);
  } while (!platform.AnyKeyReleased() && !platform.QuitRequested());
  return code;
}

void SetKey(KeyMap& keyMap, MessageBoard& board, const std::string& name, int16_t code) {
  // The check ignores which action holds the code, so choosing the key that name already has is
  // refused too.
  if (keyMap.HoldsCode(code)) {
    AddMessage(board, "key already in use !", 1000, 255, 0, 0);
    return;
  }
  keyMap.Set(name, code);
  AddMessage(board, "key set (" + name + "=" + std::to_string(code) + ")", 1000, 0, 255, 0);
}

}  // namespace tandem

#pragma once

#include <cstdint>
#include <string>

namespace tandem {

class Platform;
struct FrontendContext;
class KeyMap;
struct MessageBoard;

inline constexpr const char* kSettingsTitle = "settings";

// Opens the "settings" window: the twelve key buttons (slots 1-12 in the order of kKeyActions),
// "save keys" (slot 13) and the volume track bar (slot 1), then under each player's keys the pad
// that steers the player; it does not become active.
void OpenSettingsWindow(const FrontendContext& ctx);

// Names the pad steering each player in an open settings window ("pad: none" for the keyboard
// alone); pads come and go at any time, so the menu does this every frame.
void ShowPadAssignment(const FrontendContext& ctx);

// The pad names, then, while the settings window is active: key capture for a released key button,
// "save keys", and the sound volume from the track bar.
void UpdateKeySettings(const FrontendContext& ctx);

// Shows the "Press A Key" screen over a dimmed picture of the current one and waits, without
// running the game, until a key is released; returns the lowest key code held at the last poll.
// The wait also ends when the platform asks to quit.
int16_t CaptureKey(Platform& platform, int guiBase, double screenWidth, double screenHeight);

// Binds name to code unless some action already holds the code; tells the player either way.
void SetKey(KeyMap& keyMap, MessageBoard& board, const std::string& name, int16_t code);

}  // namespace tandem

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tandem {

class FileSystem;

struct DisplayMode {
  int width = 0;
  int height = 0;
  int depth = 0;
  int refresh = 0;
};

struct Color {
  uint8_t r = 0, g = 0, b = 0;
};

inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};

struct ScreenPoint {
  float x = 0.0f, y = 0.0f;
};

// Blend factors of the image pass: normal (SRCALPHA, INVSRCALPHA) or additive (ONE, DESTALPHA).
enum class BlendMode { kNormal, kAdditive };

enum class FontId { kDefault, kMessage };

enum class MouseButton { kLeft = 1, kRight = 2 };

// Buttons of a game pad in the common controller layout (A is the bottom face button).
enum class PadButton {
  kA,
  kB,
  kX,
  kY,
  kBack,
  kStart,
  kLeftShoulder,
  kRightShoulder,
  kDpadUp,
  kDpadDown,
  kDpadLeft,
  kDpadRight,
  kCount
};

// Sticks from -32768 to 32767 (y grows downwards), triggers from 0 to 32767.
enum class PadAxis { kLeftX, kLeftY, kRightX, kRightY, kLeftTrigger, kRightTrigger, kCount };

// One game pad as the last poll saw it.
struct PadState {
  int device = 0;    // the pad's number for as long as it stays plugged in
  std::string name;  // what the pad calls itself
  bool buttons[static_cast<int>(PadButton::kCount)] = {};
  int axes[static_cast<int>(PadAxis::kCount)] = {};

  bool Held(PadButton button) const { return buttons[static_cast<int>(button)]; }
  int Axis(PadAxis axis) const { return axes[static_cast<int>(axis)]; }
};

// Channels that play sound effects at once, beside those of the looped sounds.
inline constexpr int kEffectChannels = 24;
inline constexpr int kMaxEffectPitch = 4;

// What a replayed input script says of the run it was recorded in.
struct ReplayStart {
  uint64_t seed = 1;  // the run's random seed (1 when the script names none)
  std::string level;  // the level the run started in; empty for the menu or none named
};

// Everything the game needs from the machine: screen, images, the 2D pass, keyboard, mouse, sound,
// message boxes, ticks and sleep. Two backends implement it: SDL2 and headless.
class Platform {
 public:
  virtual ~Platform() = default;

  // --- screen ---
  virtual bool InitSprite() = 0;
  virtual bool InitSprite3D() = 0;
  // Display modes in ascending order (width, then height, depth, refresh): the last is the largest.
  virtual std::vector<DisplayMode> ListDisplayModes() = 0;
  // Opens a full-screen screen of width x height x 32 or a resizable desktop window with the
  // picture stretched to it.
  virtual bool OpenScreen(int width, int height, bool windowed, const std::string& title) = 0;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  // False while a full-screen application is in the background.
  virtual bool IsScreenActive() = 0;
  // Takes every pending window event; true when the window was asked to close.
  virtual bool PollWindowEvents() = 0;
  virtual void ClearScreen(Color color) = 0;
  // Shows the back buffer; paces the loop to at most 60 passes per second.
  virtual void FlipScreen() = 0;
  // Writes the last shown frame as a PNG file (a host path).
  virtual bool SaveScreenshot(const std::string& hostPath) = 0;

  // --- images ---
  // Loads a BMP (game path) into an image number, replacing what it held. 24-bit images take pure
  // black as transparent, 32-bit images keep their alpha. False when missing or unreadable.
  virtual bool LoadImage(int image, const std::string& gamePath) = 0;
  virtual void CreateBlankImage(int image, int width, int height) = 0;
  virtual bool HasImage(int image) const = 0;
  virtual int ImageWidth(int image) const = 0;
  virtual int ImageHeight(int image) const = 0;
  // Begins the image pass; false when the platform refuses it.
  virtual bool BeginImagePass() = 0;
  virtual void EndImagePass() = 0;
  // Draws an image through four screen corners (top-left, top-right, bottom-right, bottom-left of
  // the image). A quad whose corners run counter-clockwise on screen is not drawn.
  virtual void DrawImageQuad(int image, const ScreenPoint corners[4], int alpha) = 0;
  // Draws an image scaled to width x height, rotated by degrees about its centre, top-left at x, y.
  virtual void DrawImage(int image, int x, int y, int width, int height, double angle, int alpha) = 0;
  virtual void SetBlendMode(BlendMode mode) = 0;
  // Copies a rectangle of the current screen into an image number.
  virtual void CaptureScreen(int image, int x, int y, int width, int height) = 0;

  // --- 2D pass ---
  virtual void Begin2D() = 0;
  virtual void End2D() = 0;
  virtual void DrawBox(int x, int y, int width, int height, Color color, bool filled) = 0;
  virtual void DrawLine(int x1, int y1, int x2, int y2, Color color) = 0;
  // Text with its background box, or transparent when transparentBackground is set.
  virtual void DrawText(int x, int y, const std::string& text, Color foreground, Color background,
                        bool transparentBackground, FontId font = FontId::kDefault) = 0;
  virtual int TextWidth(const std::string& text, FontId font = FontId::kDefault) = 0;
  virtual int TextHeight(const std::string& text, FontId font = FontId::kDefault) = 0;
  // Loads the message font by name and size (a free rounded font stands in when missing).
  virtual bool LoadFont(FontId font, const std::string& name, int size) = 0;

  // --- keyboard (DirectInput scan codes 0-255) ---
  virtual void PollKeyboard() = 0;
  virtual bool KeyHeld(int code) const = 0;
  // True once after the key went up (since the previous poll).
  virtual bool KeyReleased(int code) const = 0;
  virtual bool AnyKeyReleased() const = 0;
  // Characters of the keys that were down at an earlier call and are up now, in key-code order.
  virtual std::string ReleasedKeysText() = 0;
  // Characters typed since the previous call, in the order their keys went down, each press
  // counted (Backspace as '\b'): for text lines, where no key and no order may be lost.
  virtual std::string TypedText() = 0;

  // --- mouse ---
  virtual void PollMouse() = 0;
  virtual int MouseX() const = 0;
  virtual int MouseY() const = 0;
  virtual bool MouseButtonDown(MouseButton button) const = 0;
  // Wheel notches of the last poll (positive away from the user).
  virtual int MouseWheel() const = 0;
  virtual void CaptureMouse(bool capture) = 0;

  // --- game pads ---
  // Takes the pads' events since the previous poll: plugging, unplugging, buttons and axes. A
  // button pressed and released between two polls is seen held by one poll.
  virtual void PollPads() {}
  // Pads plugged in, in the order they were plugged in.
  virtual int PadCount() const { return 0; }
  virtual PadState Pad(int /*index*/) const { return {}; }

  // --- replays ---
  // From the next poll on, keyboard, mouse and pads come from the input script at gamePath, its
  // frames counted from now, instead of the player's devices; only the Escape key stays the
  // player's. False, and nothing changes, when the script cannot be read.
  virtual bool StartReplay(const std::string& /*gamePath*/, ReplayStart& /*start*/) {
    return false;
  }
  // Gives keyboard, mouse and pads back to the player.
  virtual void StopReplay() {}

  // --- sound ---
  virtual bool InitSound() = 0;
  virtual bool LoadSound(int sound, const std::string& gamePath) = 0;
  virtual void PlaySoundLooped(int sound) = 0;
  virtual void StopSound(int sound) = 0;
  // Volume 0-100, clamped.
  virtual void SetSoundVolume(int sound, int volume) = 0;
  // Plays a loaded sound once on a free effect channel (kEffectChannels of them), beside the
  // looped sounds: volume 0-100, pan -100 (left) to 100 (right), pitch in quarter tones
  // (-kMaxEffectPitch to kMaxEffectPitch). Nothing happens when every effect channel is busy.
  virtual void PlayEffect(int /*sound*/, int /*volume*/, int /*pan*/, int /*pitch*/) {}

  // --- system ---
  virtual void MessageBox(const std::string& title, const std::string& text) = 0;
  virtual uint64_t Ticks() = 0;
  virtual void Sleep(int milliseconds) = 0;
  // True when the platform wants the game to end (headless frame limit reached).
  virtual bool QuitRequested() const = 0;
  // Releases every handle the platform holds.
  virtual void Release() = 0;
  // Closes the input recording, if one is written; false when not all of it reached the disk.
  virtual bool FinishRecording() { return true; }

  virtual FileSystem& Files() = 0;
};

}  // namespace tandem

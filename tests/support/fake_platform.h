/*
 * Lets tests run the game without a screen, sound or input devices. A test sets the public knobs,
 * the game calls the Platform interface, and the test then reads the records those calls left
 * behind. Drawing goes through Record into one list in the order of the calls, while sounds,
 * message boxes and image loads have records of their own. Time stands still unless the game
 * sleeps or the test changes ticks. QuietPlatform keeps all of this except the list of drawing.
 */
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

namespace tandem::support {

// A platform that draws nothing and records what the game asked of it.
class FakePlatform : public Platform {
 public:
  // The root is where game paths are looked up, so a test points it at its own directory of game
  // files.
  explicit FakePlatform(std::filesystem::path root) : files_(std::move(root)) {}

  struct Box { std::string title, text; };
  struct DrawCall {
    std::string kind;  // "quad", "image", "box", "line", "text", "clear", "flip"
    // Fields that a kind does not use keep these defaults; -1 tells a call without an image from
    // one that draws image 0.
    int image = -1;
    ScreenPoint corners[4];
    // For a "line" entry, x and y are its start and width and height its end point.
    int x = 0, y = 0, width = 0, height = 0, alpha = 0;
    double angle = 0.0;
    Color color;
    std::string text;
    bool filled = false;
    bool transparent = false;  // text without its background box
    BlendMode blend = BlendMode::kNormal;  // the blend mode in force when the call was made
  };

  // Knobs.
  bool spriteOk = true, sprite3DOk = true, screenOk = true, soundOk = true, imagePassOk = true;
  std::vector<DisplayMode> modes;
  // Moves on only through Sleep or the test itself, so a loop that watches Ticks without sleeping
  // would never see time pass.
  uint64_t ticks = 0;
  std::set<int> heldKeys;
  // Polling does not empty this set. A key left in it counts as released in every pass, so a test
  // takes it out once the press is over.
  std::set<int> releasedKeys;
  int mouseX = 0, mouseY = 0;
  bool screenActive = true;
  // Runs at every keyboard poll with the number of polls so far (1 at the first), so a test can
  // change the keys from one pass to the next.
  std::function<void(int poll)> onPollKeyboard;

  // Records.
  std::vector<Box> boxes;
  std::vector<DrawCall> calls;
  // A blank image is entered as "<blank>" and a captured one as "<capture>", since neither has a
  // path.
  std::map<int, std::string> loadedImages;  // image number -> game path of successful loads
  // Every path asked for, including those that failed, in order and with repeats.
  std::vector<std::string> triedImages;
  int openedWidth = 0, openedHeight = 0;
  bool openedWindowed = false;
  std::string openedTitle;
  // The last volume set for each sound number; earlier values are overwritten.
  std::map<int, int> soundVolume;
  int soundPlays = 0, soundStops = 0;
  struct Effect { int sound, volume, pan, pitch; };
  std::vector<Effect> effects;  // every PlayEffect, in order
  int keyboardPolls = 0, sleeps = 0;
  bool mouseCaptured = false;
  bool released = false;
  // Stays in force until the next SetBlendMode. Record copies it into each call, so later changes
  // do not alter earlier entries.
  BlendMode blendMode = BlendMode::kNormal;

  bool InitSprite() override { return spriteOk; }
  bool InitSprite3D() override { return sprite3DOk; }
  std::vector<DisplayMode> ListDisplayModes() override { return modes; }
  bool OpenScreen(int width, int height, bool windowed, const std::string& title) override {
    // A failed opening leaves the size and title as they were, which is 0 x 0 if no screen was
    // opened before.
    if (!screenOk) return false;
    openedWidth = width;
    openedHeight = height;
    openedWindowed = windowed;
    openedTitle = title;
    return true;
  }
  int ScreenWidth() const override { return openedWidth; }
  int ScreenHeight() const override { return openedHeight; }
  bool IsScreenActive() override { return screenActive; }
  // No window event is ever reported, and QuitRequested is false too, so a test has to end its
  // loops in another way.
  bool PollWindowEvents() override { return false; }
  void ClearScreen(Color color) override { Record("clear").color = color; }
  void FlipScreen() override { Record("flip"); }
  bool SaveScreenshot(const std::string&) override { return true; }

  bool LoadImage(int image, const std::string& gamePath) override;
  void CreateBlankImage(int image, int, int) override { loadedImages[image] = "<blank>"; }
  bool HasImage(int image) const override { return loadedImages.count(image) > 0; }
  // Every image measures 32 x 32, whatever its file holds, so layouts that depend on image sizes
  // come out the same everywhere.
  int ImageWidth(int) const override { return 32; }
  int ImageHeight(int) const override { return 32; }
  bool BeginImagePass() override { return imagePassOk; }
  void EndImagePass() override {}
  void DrawImageQuad(int image, const ScreenPoint corners[4], int alpha) override;
  void DrawImage(int image, int x, int y, int width, int height, double angle,
                 int alpha) override;
  void SetBlendMode(BlendMode mode) override { blendMode = mode; }
  void CaptureScreen(int image, int, int, int, int) override { loadedImages[image] = "<capture>"; }

  void Begin2D() override {}
  void End2D() override {}
  void DrawBox(int x, int y, int width, int height, Color color, bool filled) override;
  void DrawLine(int x1, int y1, int x2, int y2, Color color) override;
  void DrawText(int x, int y, const std::string& text, Color foreground, Color background,
                bool transparentBackground, FontId font) override;
  // Each byte of the text counts as 8 pixels in any font: "hello" is 40 wide. Tests can work out
  // positions without real font metrics.
  int TextWidth(const std::string& text, FontId) override { return 8 * static_cast<int>(text.size()); }
  int TextHeight(const std::string&, FontId) override { return 16; }
  bool LoadFont(FontId, const std::string&, int) override { return true; }

  void PollKeyboard() override {
    // Counted before the callback runs, so the callback may change the key sets in time for the
    // questions that follow this poll.
    ++keyboardPolls;
    if (onPollKeyboard) onPollKeyboard(keyboardPolls);
  }
  bool KeyHeld(int code) const override { return heldKeys.count(code) > 0; }
  bool KeyReleased(int code) const override { return releasedKeys.count(code) > 0; }
  bool AnyKeyReleased() const override { return !releasedKeys.empty(); }
  std::string ReleasedKeysText() override { return ""; }
  std::string TypedText() override { return ""; }

  void PollMouse() override {}
  int MouseX() const override { return mouseX; }
  int MouseY() const override { return mouseY; }
  bool MouseButtonDown(MouseButton) const override { return false; }
  int MouseWheel() const override { return 0; }
  void CaptureMouse(bool capture) override { mouseCaptured = capture; }

  bool InitSound() override { return soundOk; }
  bool LoadSound(int, const std::string&) override { return true; }
  void PlaySoundLooped(int) override { ++soundPlays; }
  void StopSound(int) override { ++soundStops; }
  void SetSoundVolume(int sound, int volume) override { soundVolume[sound] = volume; }
  void PlayEffect(int sound, int volume, int pan, int pitch) override {
    effects.push_back({sound, volume, pan, pitch});
  }

  void MessageBox(const std::string& title, const std::string& text) override {
    boxes.push_back({title, text});
  }
  uint64_t Ticks() override { return ticks; }
  void Sleep(int milliseconds) override {
    // The clock jumps ahead at once instead of waiting, so a run with many pauses still finishes
    // quickly and gives the same times.
    ticks += static_cast<uint64_t>(milliseconds);
    ++sleeps;
  }
  bool QuitRequested() const override { return false; }
  void Release() override { released = true; }
  FileSystem& Files() override { return files_; }

  // Draw calls of one kind.
  std::vector<DrawCall> CallsOf(const std::string& kind) const;

 private:
  // Returns a reference into calls for the caller to fill in. It holds only until the next Record,
  // because a growing vector may move its entries.
  DrawCall& Record(const std::string& kind) {
    calls.push_back({});
    calls.back().kind = kind;
    calls.back().blend = blendMode;
    return calls.back();
  }
  FileSystem files_;
};

// The fake platform without its records of draw calls, for long runs whose drawing is not checked
// and would pile the records up.
class QuietPlatform : public FakePlatform {
 public:
  using FakePlatform::FakePlatform;
  // With the drawing overrides empty, calls gets no entries and CallsOf finds nothing. Effects,
  // message boxes and image loads are still recorded.
  void ClearScreen(Color) override {}
  void FlipScreen() override {}
  void DrawImageQuad(int, const ScreenPoint[4], int) override {}
  void DrawImage(int, int, int, int, int, double, int) override {}
  void DrawBox(int, int, int, int, Color, bool) override {}
  void DrawLine(int, int, int, int, Color) override {}
  void DrawText(int, int, const std::string&, Color, Color, bool, FontId) override {}
};

}  // namespace tandem::support

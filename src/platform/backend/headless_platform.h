#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backends.h"
#include "platform/backend/rendered_platform.h"

namespace tandem {

// What the headless backend remembers of a sound instead of playing it.
struct HeadlessSound {
  bool loaded = false;
  bool playing = false;
  int playCount = 0;
  int volume = 100;
};

// One sound effect the game asked the headless backend to play.
struct HeadlessEffect {
  int sound = 0;
  int volume = 0;
  int pan = 0;
  int pitch = 0;
};

// Software rendering into an offscreen surface, scripted input, recorded sound and message boxes,
// and ticks that advance by frames and sleeps only; with inspection methods for tests. Recording
// and replaying are not its own: wrap it in an InputTap (platform/input_tap.h).
class HeadlessPlatform : public RenderedPlatform {
 public:
  explicit HeadlessPlatform(const HeadlessOptions& options);
  ~HeadlessPlatform() override;

  bool InitSprite() override { return true; }
  bool InitSprite3D() override { return true; }
  std::vector<DisplayMode> ListDisplayModes() override;
  bool OpenScreen(int width, int height, bool windowed, const std::string& title) override;
  bool IsScreenActive() override { return true; }
  bool PollWindowEvents() override { return false; }
  void FlipScreen() override;
  bool SaveScreenshot(const std::string& hostPath) override;

  void PollKeyboard() override;
  bool KeyHeld(int code) const override;
  bool KeyReleased(int code) const override;
  bool AnyKeyReleased() const override;
  std::string ReleasedKeysText() override;
  std::string TypedText() override;

  void PollMouse() override;
  int MouseX() const override;
  int MouseY() const override;
  bool MouseButtonDown(MouseButton button) const override;
  int MouseWheel() const override;
  void CaptureMouse(bool capture) override;

  void PollPads() override;
  int PadCount() const override;
  PadState Pad(int index) const override;

  bool InitSound() override;
  bool LoadSound(int sound, const std::string& gamePath) override;
  void PlaySoundLooped(int sound) override;
  void StopSound(int sound) override;
  void SetSoundVolume(int sound, int volume) override;
  void PlayEffect(int sound, int volume, int pan, int pitch) override;

  void MessageBox(const std::string& title, const std::string& text) override;
  uint64_t Ticks() override;
  void Sleep(int milliseconds) override;
  bool QuitRequested() const override;
  void Release() override;

  // Colour of a pixel of the last flipped frame (black outside the screen).
  Color PixelAt(int x, int y) const;
  // Message boxes shown so far, each as "title: text".
  const std::vector<std::string>& Messages() const;
  HeadlessSound Sound(int sound) const;
  // Every effect played since the start, in order (a loaded sound only; the newest 10000 kept).
  const std::vector<HeadlessEffect>& PlayedEffects() const;
  bool MouseCaptured() const;
  // Frame index of the input script: flips plus sleeps so far.
  int64_t FrameIndex() const;
  int64_t FramesFlipped() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tandem

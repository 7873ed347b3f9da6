#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/input_recorder.h"
#include "platform/input_script.h"
#include "platform/keyboard_state.h"
#include "platform/pad_list.h"
#include "platform/pending_input.h"
#include "platform/platform.h"
#include "platform/replay_feed.h"

namespace tandem {

struct InputTapOptions {
  std::string recordPath;  // host path of a recording of every poll's input, or empty
  RecordingStart recordStart;
  std::string replayPath;  // host path of a recording played instead of the inner input, or empty
};

// A platform around another that records, replays and watches input, so that no backend has to:
// - a recording (recordPath) gets what every poll of the run handed to the game, stamped with the
//   frame index (flips plus sleeps), and the screen the run opened;
// - a replayed recording (replayPath) stands in for the inner platform's keyboard, mouse and pads
//   from the start of the run (the inner platform still polls its devices, and its window
//   events still count);
// - a watched solution (StartReplay) stands in for them from the frame it starts, while the
//   Escape key stays the player's own, so that the player can leave.
// Everything else goes straight to the inner platform.
class InputTap : public Platform {
 public:
  InputTap(std::unique_ptr<Platform> inner, const InputTapOptions& options);
  ~InputTap() override;

  Platform& Inner() { return *inner_; }

  bool InitSprite() override { return inner_->InitSprite(); }
  bool InitSprite3D() override { return inner_->InitSprite3D(); }
  std::vector<DisplayMode> ListDisplayModes() override { return inner_->ListDisplayModes(); }
  bool OpenScreen(int width, int height, bool windowed, const std::string& title) override;
  int ScreenWidth() const override { return inner_->ScreenWidth(); }
  int ScreenHeight() const override { return inner_->ScreenHeight(); }
  bool IsScreenActive() override { return inner_->IsScreenActive(); }
  bool PollWindowEvents() override { return inner_->PollWindowEvents(); }
  void ClearScreen(Color color) override { inner_->ClearScreen(color); }
  void FlipScreen() override;
  bool SaveScreenshot(const std::string& hostPath) override {
    return inner_->SaveScreenshot(hostPath);
  }

  bool LoadImage(int image, const std::string& gamePath) override {
    return inner_->LoadImage(image, gamePath);
  }
  void CreateBlankImage(int image, int width, int height) override {
    inner_->CreateBlankImage(image, width, height);
  }
  bool HasImage(int image) const override { return inner_->HasImage(image); }
  int ImageWidth(int image) const override { return inner_->ImageWidth(image); }
  int ImageHeight(int image) const override { return inner_->ImageHeight(image); }
  bool BeginImagePass() override { return inner_->BeginImagePass(); }
  void EndImagePass() override { inner_->EndImagePass(); }
  void DrawImageQuad(int image, const ScreenPoint corners[4], int alpha) override {
    inner_->DrawImageQuad(image, corners, alpha);
  }
  void DrawImage(int image, int x, int y, int width, int height, double angle, int alpha) override {
    inner_->DrawImage(image, x, y, width, height, angle, alpha);
  }
  void SetBlendMode(BlendMode mode) override { inner_->SetBlendMode(mode); }
  void CaptureScreen(int image, int x, int y, int width, int height) override {
    inner_->CaptureScreen(image, x, y, width, height);
  }

  void Begin2D() override { inner_->Begin2D(); }
  void End2D() override { inner_->End2D(); }
  void DrawBox(int x, int y, int width, int height, Color color, bool filled) override {
    inner_->DrawBox(x, y, width, height, color, filled);
  }
  void DrawLine(int x1, int y1, int x2, int y2, Color color) override {
    inner_->DrawLine(x1, y1, x2, y2, color);
  }
  void DrawText(int x, int y, const std::string& text, Color foreground, Color background,
                bool transparentBackground, FontId font = FontId::kDefault) override {
    inner_->DrawText(x, y, text, foreground, background, transparentBackground, font);
  }
  int TextWidth(const std::string& text, FontId font = FontId::kDefault) override {
    return inner_->TextWidth(text, font);
  }
  int TextHeight(const std::string& text, FontId font = FontId::kDefault) override {
    return inner_->TextHeight(text, font);
  }
  bool LoadFont(FontId font, const std::string& name, int size) override {
    return inner_->LoadFont(font, name, size);
  }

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
  void CaptureMouse(bool capture) override { inner_->CaptureMouse(capture); }

  void PollPads() override;
  int PadCount() const override;
  PadState Pad(int index) const override;

  bool StartReplay(const std::string& gamePath, ReplayStart& start) override;
  void StopReplay() override { watch_.End(); }

  bool InitSound() override { return inner_->InitSound(); }
  bool LoadSound(int sound, const std::string& gamePath) override {
    return inner_->LoadSound(sound, gamePath);
  }
  void PlaySoundLooped(int sound) override { inner_->PlaySoundLooped(sound); }
  void StopSound(int sound) override { inner_->StopSound(sound); }
  void SetSoundVolume(int sound, int volume) override { inner_->SetSoundVolume(sound, volume); }
  void PlayEffect(int sound, int volume, int pan, int pitch) override {
    inner_->PlayEffect(sound, volume, pan, pitch);
  }

  void MessageBox(const std::string& title, const std::string& text) override {
    inner_->MessageBox(title, text);
  }
  uint64_t Ticks() override { return inner_->Ticks(); }
  void Sleep(int milliseconds) override;
  bool QuitRequested() const override { return inner_->QuitRequested(); }
  void Release() override { inner_->Release(); }
  bool FinishRecording() override;

  FileSystem& Files() override { return inner_->Files(); }

 private:
  // The frame index of recordings and replays: flips plus sleeps.
  int64_t FrameIndex() const { return flips_ + sleeps_; }
  // The keys and pads the game reads this poll, for the recording.
  KeyboardState::Keys ShownKeys() const;
  std::vector<PadState> ShownPads() const;

  std::unique_ptr<Platform> inner_;
  int64_t flips_ = 0;
  int64_t sleeps_ = 0;
  InputRecorder recorder_;

  // A recording played instead of the inner platform's input.
  bool replaying_ = false;
  ScriptedInput replay_;
  KeyboardState replayKeys_;
  MouseSnapshot replayMouse_;  // game pixels, before clamping to the screen
  int replayX_ = 0, replayY_ = 0, replayWheel_ = 0;
  PadList replayPads_;

  ReplayFeed watch_;  // a solution watched in the game
};

}  // namespace tandem

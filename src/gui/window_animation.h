#pragma once

#include <cstdint>
#include <string>

namespace tandem {

struct Window;
struct GuiContext;

inline constexpr int kMaxWindowAnimations = 10;

// A captured picture of a window that spins, shrinks, fades, grows or shakes for a few frames.
struct WindowAnimation {
  int32_t image = 0;
  float x = 0.0f, y = 0.0f;
  float velocity = 0.0f;
  float acceleration = 0.0f;
  float width = 0.0f, height = 0.0f;
  float angle = 0.0f;
  std::string name;
  float alpha = 0.0f;
  int16_t framesLeft = 0;
  Window* window = nullptr;  // none once the window is gone
};

// Captures the window's area of the screen and starts the named animation; nullptr while
// animations are off, for an empty name, or when 10 are running.
WindowAnimation* StartWindowAnimation(GuiContext& context, Window& window, const std::string& name);
// One frame of every animation; ended ones are removed and give their window back.
void UpdateWindowAnimations(GuiContext& context);
void DrawWindowAnimations(GuiContext& context);

}  // namespace tandem

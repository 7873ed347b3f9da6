#pragma once

#include "physics/vec2.h"

namespace tandem {

// The view: which mode follows whom, where it looks and how far it is zoomed.
struct Camera {
  int cameraMode = 1;
  Vec2 cameraPos;
  double zoom = 0.0;
  double zoomSetting = 0.0;
  double screenWidth = 1280.0;
  double screenHeight = 1024.0;
  double shake = 0.0;
  Vec2 mouseWorld;
};

}  // namespace tandem

#pragma once

#include <array>
#include <cstdint>

#include "physics/vec2.h"

namespace tandem {

struct Player;
struct World;
class Random;

// The view: which mode follows whom, where it looks and how far it is zoomed.
struct Camera {
  int cameraMode = 1;  // 1 follows player 1, 2 follows player 2, 3 keeps both in view
  Vec2 cameraPos;      // top-left corner of the view in view space
  double zoom = 0.0;   // the view scale is 1 - zoom
  double zoomSetting = 0.0;
  double screenWidth = 1280.0;
  double screenHeight = 1024.0;
  int32_t shake = 0;  // amplitude in pixels
  Vec2 mouseWorld;
};

// Eases the view towards the followed player (or both), sets the zoom and applies the shake.
void UpdateCamera(Camera& camera, const World& world, const std::array<Player, 2>& players,
                  Random& random);
// Covers a twentieth of the way from the camera position to the target.
void MoveCameraTowards(Camera& camera, int32_t targetX, int32_t targetY);
// The world point seen at a screen position.
Vec2 ScreenToWorld(const Camera& camera, double sx, double sy);
void SetShake(Camera& camera, int32_t amplitude);

}  // namespace tandem

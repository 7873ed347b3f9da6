#pragma once

#include <cstdint>

namespace tandem {

struct FrontendContext;
struct Particle;
struct World;

// State the menu scene keeps from frame to frame.
struct MenuScene {
  Particle* grabbedParticle = nullptr;  // dragged with the right mouse button
};

inline constexpr double kGrabStepLimit = 5.0;  // world pixels per frame

// The main menu as a physics scene: floating "start", "settings", "quit", "editor" and "network" boxes,
// walls on the screen edges, a few bodies to push around and the falling "credits" box.
void BuildMenuScene(const FrontendContext& ctx);

// One menu frame: the mouse's world point, right-button dragging, clicks on the menu bodies, the
// level browser and the settings window, and Escape.
void UpdateMenuScene(const FrontendContext& ctx);

// The particle nearest to (x, y) among slots 1 ... particleCount; ties go to the later one.
Particle* FindNearestParticle(World& world, int32_t x, int32_t y);

}  // namespace tandem

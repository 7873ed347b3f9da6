#pragma once

#include <list>
#include <optional>

#include "physics/world.h"
#include "render/view.h"

namespace tandem {

struct Light;

// The outline particles that bound a body's shadow seen from a light, and where the rays through
// them meet the far line.
struct Silhouette {
  const Particle* smin = nullptr;
  const Particle* smax = nullptr;
  Vec2 fmin, fmax;
};

// The silhouette of the entity seen from l against the far line a-b, chosen by the y of the ray
// crossings; none when the first particle lies level with or plumb below/above the light.
std::optional<Silhouette> ShadowSilhouette(Vec2 a, Vec2 b, const Entity& entity, Vec2 l);
// Every light's glow and a shaft behind each solid body in its range, all added to the picture.
void DrawLights(Platform& platform, const View& view, const World& world,
                const std::list<Light>& lights, int lightBase);

}  // namespace tandem

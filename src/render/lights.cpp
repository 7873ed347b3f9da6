/*
 * Draws the glow of lights and the shafts that bodies throw away from them. For each light that
 * has a position, DrawLights draws the glow and then goes through the bodies, handing the suitable
 * ones to DrawShaft. That sets a far line behind the body, lets ShadowSilhouette find the two
 * bounding particles, and stretches the light's image between them and the line. It all happens in
 * additive blending, which is switched back at the end.
 */
#include "render/lights.h"

#include <cmath>
#include <string>

#include "level/level_objects.h"
#include "physics/geometry.h"

namespace tandem {

namespace {

constexpr double kShaftReach = 0.7000000000000001;

bool ReceivesShafts(const std::string& type) {
  static const char* const kTypes[] = {"barrel", "box", "icebox", "poisonbox",
                                       "player", "player2", "box2", "warning"};
  for (const char* t : kTypes) {
    if (type == t) return true;
  }
  return false;
}

void DrawShaft(Platform& platform, const View& view, const Light& light, const Entity& entity,
               Vec2 l) {
  const Vec2 c = entity.center;
  const Vec2 d = l - c;
  const double dist2 = d.x * d.x + d.y * d.y;
  // Compares squares to avoid a root for bodies out of reach; one exactly at the range gets no
  // shaft.
  if (!(light.range * light.range > dist2)) return;
  // A body centred on the light has no direction to throw a shaft in.
  if (dist2 == 0.0) return;
  const double dist = std::sqrt(dist2);
  const Vec2 u = (c - l) / dist;
  // The far line lies beyond the centre by about 0.7 of the range left over: range 300 and
  // distance 100 put it 140 further on.
  const Vec2 f = c + u * ((light.range - dist) * kShaftReach);
  const Vec2 perp{c.y - l.y, l.x - c.x};
  const std::optional<Silhouette> s = ShadowSilhouette(f, f + perp, entity, l);
  if (!s) return;
  const QuadCorners quad = ProjectWorldQuad(view, s->fmin, s->smin->p, s->smax->p, s->fmax);
  DrawProjectedQuad(platform, view, light.image, quad, 100);
  DrawProjectedQuad(platform, view, light.image, quad, 100, true);
}

}  // namespace

std::optional<Silhouette> ShadowSilhouette(Vec2 a, Vec2 b, const Entity& entity, Vec2 l) {
  if (entity.particleCount < 1) return std::nullopt;
  const Particle* p1 = entity.P(1);
  const Vec2 d0 = p1->p - l;
  if (d0.x == 0.0 || d0.y == 0.0) return std::nullopt;
  Vec2 x;
  LineIntersection(a, b, p1->p, p1->p + d0, x);
  // Both extremes start from the first particle's ray, so the loop has real crossings to compare
  // with, and equal values keep the earlier particle.
  Silhouette s{p1, p1, x, x};
  for (int i = 1; i <= entity.particleCount; ++i) {
    const Particle* pi = entity.P(i);
    const Vec2 di = Normalize(pi->p - l);
    LineIntersection(a, b, pi->p, pi->p + di, x);
    if (x.y > s.fmax.y) {
      s.fmax = x;
      s.smax = pi;
    }
    if (x.y < s.fmin.y) {
      s.fmin = x;
      s.smin = pi;
    }
  }
  return s;
}

void DrawLights(Platform& platform, const View& view, const World& world,
                const std::list<Light>& lights, int lightBase) {
  platform.SetBlendMode(BlendMode::kAdditive);
  const double scale = 1.0 - view.z;
  for (const Light& light : lights) {
    if (light.pos == nullptr) continue;
    const Vec2 l = *light.pos;
    const Vec2 p = ProjectPoint(view, RoundToInt(l.x), RoundToInt(l.y));
    const int s = RoundToInt(scale * 100.0);
    // The glow is 100 units square, but is moved up by 40 instead of 50, so it hangs slightly
    // below the light.
    platform.DrawImage(lightBase + 4, RoundToInt(p.x - view.camX - scale * 50.0),
                       RoundToInt(p.y - view.camY - scale * 40.0), s, s, 0.0, 255);
    for (int slot = 1; slot <= world.entityCount; ++slot) {
      const Entity& entity = world.entities[slot];
      // A light does not throw a shaft from the body that carries it.
      if (light.parent != nullptr && entity.id == light.parent->id) continue;
      if (!ReceivesShafts(entity.type)) continue;
      DrawShaft(platform, view, light, entity, l);
    }
  }
  platform.SetBlendMode(BlendMode::kNormal);
}

}  // namespace tandem

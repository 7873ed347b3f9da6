/*
 * Carries out the jump, grab and shock on the physics world. A particle's speed is the difference
 * between p and oldp, so the jump and the shock push bodies by shifting one of the two. The grab
 * reuses one constraint per player, and its e tells whether it holds something: 0 means free.
 * Particles, contacts and constraints are counted from 1.
 */
#include "gameplay/player_abilities.h"

#include <cmath>
#include <vector>

#include "gameplay/buffs.h"
#include "gameplay/camera.h"
#include "gameplay/player.h"
#include "gameplay/view_projection.h"
#include "physics/vec2.h"

namespace tandem {

namespace {

constexpr int kMaxTouched = 19;
// About 173 pixels, compared squared.
constexpr int32_t kWaterShockRangeSquared = 30000;

bool BelongsTo(const Particle* particle, const Entity& body) {
  return particle != nullptr && particle->parent != nullptr && particle->parent->id == body.id;
}

bool Movable(const Particle* particle) {
  return particle != nullptr && particle->parent != nullptr && particle->parent->m != 0.0f;
}

}  // namespace

// Adds up the separations of the body's contacts, with the sign turned according to whether the
// body owns the vertex or the edge, so that the sum points away from what it touches.
void PlayerJump(World& world, Entity& body, int32_t strength) {
  Vec2 n;
  for (int k = 1; k <= world.contactCount; ++k) {
    const Contact& c = world.contacts[k];
    if (BelongsTo(c.vertex, body)) {
      n -= c.separation;
    } else if (c.kind != 2 && BelongsTo(c.edge1, body)) {
      n += c.separation;
    }
  }
  // Covers no contact as well as separations that cancel out, such as (1, 0) and (-1, 0); neither
  // leaves a direction to normalize.
  if (n.x == 0.0 && n.y == 0.0) return;
  n = Normalize(n) * static_cast<double>(strength);
  // Moving oldp back adds speed without moving the body. With n = (0, -7), oldp.y grows by 7 and
  // the body gains 7 pixels per frame upwards.
  for (int k = 1; k <= body.particleCount; ++k) body.P(k)->oldp -= n;
}

bool PlayerGrab(World& world, Entity& body, Player& player, double range) {
  if (player.grab == nullptr || body.particleCount < 1) return false;
  Particle* target = nullptr;
  // Starting at range with a strict comparison leaves out particles at exactly that distance.
  double best = range;
  for (int k = 1; k <= world.particleCount; ++k) {
    Particle& candidate = world.particles[k];
    const Entity* owner = candidate.parent;
    if (owner == nullptr || owner->id == body.id || owner->m == 0.0f) continue;
    if (owner->type == "player" || owner->type == "player2") continue;
    const double distance = Length(candidate.p - body.center);
    if (distance < best) {
      best = distance;
      target = &candidate;
    }
  }
  if (target == nullptr) return false;

  // The target was chosen by its distance from the centre; now the body's own particle closest to
  // it becomes the other end.
  Particle* own = body.P(1);
  double ownBest = Length(own->p - target->p);
  for (int k = 1; k <= body.particleCount; ++k) {
    const double distance = Length(body.P(k)->p - target->p);
    if (distance < ownBest) {
      ownBest = distance;
      own = body.P(k);
    }
  }
  player.grab->p1 = own;
  player.grab->p2 = target;
  // A nonzero e marks the grab as active, and taking the present distance as length keeps the tie
  // from tugging at once.
  player.grab->e = 0.01f;
  player.grab->length = static_cast<float>(ownBest);
  return true;
}

void PlayerReleaseGrab(World& world, Player& player) {
  if (player.grab == nullptr || player.entity < 1) return;
  const Entity& body = world.entities[player.entity];
  if (body.particleCount < 2) return;
  // Both ends return to the player's own body, so the idle constraint no longer refers to a
  // particle of the body let go.
  player.grab->p1 = body.P(1);
  player.grab->p2 = body.P(2);
  player.grab->length = 0.0f;
  player.grab->e = 0.0f;
}

void PlayerShock(World& world, Entity& body, const Camera& camera, SparkList& sparks,
                 Random& drawRandom, BuffList& buffs, Random& random) {
  std::vector<Entity*> touched;
  // A body met in two contacts is entered twice and is then pushed twice; entries stop at 19.
  for (int k = 1; k <= world.contactCount && static_cast<int>(touched.size()) < kMaxTouched;
       ++k) {
    const Contact& c = world.contacts[k];
    if (c.kind == 2 || !Movable(c.edge1) || !Movable(c.vertex)) continue;
    if (c.edge1->parent->id == body.id) {
      touched.push_back(c.vertex->parent);
    } else if (c.vertex->parent->id == body.id) {
      touched.push_back(c.edge1->parent);
    }
  }

  // Sparks are placed in screen pixels, so the touching particles are projected through the camera
  // first. They draw from drawRandom, which keeps them from using up numbers of random, the source
  // for the buffs.
  const View view = MakeView(camera, RoundToInt(camera.cameraPos.x),
                             RoundToInt(camera.cameraPos.y), camera.zoom);
  for (int k = 1; k <= body.particleCount; ++k) {
    const Particle& particle = *body.P(k);
    if (particle.touching == 0) continue;
    const Vec2 at = ProjectPoint(view, RoundToInt(particle.p.x), RoundToInt(particle.p.y));
    CreateSparkBurst(sparks, drawRandom, RoundToInt(at.x), RoundToInt(at.y), 5, 100, 100, 255,
                     0.2f);
  }

  for (Entity* entity : touched) {
    for (int k = 1; k <= entity->particleCount; ++k) {
      Particle& particle = *entity->P(k);
      // The vector points to the shocker, so subtracting it pushes away: a particle 30 pixels to
      // the right moves 10 further right. As oldp stays, it gains that speed too.
      particle.p -= Normalize(body.center - particle.p) * 10.0;
    }
    AddShockBuff(buffs, random, FollowEntityCenter(world, *entity), random(10));
  }

  bool wet = false;
  for (const WetParticle& entry : world.wetParticles) {
    if (BelongsTo(entry.particle, body)) {
      wet = true;
      break;
    }
  }
  // Out of the water the shock reaches only the bodies touched.
  if (!wet) return;
  for (int k = 1; k <= world.particleCount; ++k) {
    Particle& particle = world.particles[k];
    Vec2 v = body.center - particle.p;
    const int32_t q = RoundToInt(v.x * v.x + v.y * v.y);
    if (q >= kWaterShockRangeSquared || BelongsTo(&particle, body) || !Movable(&particle)) {
      continue;
    }
    const int32_t r = RoundToInt(std::sqrt(static_cast<double>(q)));
    // A particle on the shocker's centre has no direction to be pushed in.
    if (r == 0) continue;
    v = v / static_cast<double>(r);
    // The push fades with the root of the distance: 1 pixel at 16 pixels, 0.4 at 100.
    particle.p -= v * 4.0 / std::sqrt(static_cast<double>(r));
    AddShockBuff(buffs, random, FollowEntityCenter(world, *particle.parent), random(10));
  }
}

}  // namespace tandem

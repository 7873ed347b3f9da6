/*
 * Keeps timed buffs on followed positions and turns them into short-lived sprites. The adders only
 * queue a Buff; its sprites appear when UpdateBuffs runs, which emits, follows, ages and removes
 * buffs and then moves the effects and the particles. An explosion also puts rocks in the particle
 * table, each with a fire buff riding on it, and that buff is what keeps the rock in the table.
 * Random draws follow a fixed order, so swapping two of them changes what the same generator
 * sequence yields.
 */
#include "gameplay/buffs.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "gameplay/camera.h"
#include "gameplay/effect_state.h"
#include "physics/geometry.h"
#include "physics/world.h"

namespace tandem {

namespace {

constexpr int32_t kFlameImage = 0;
constexpr int32_t kExplosionImage = 1;
constexpr int32_t kDropImage = 2;
constexpr int32_t kRockImage = 3;
constexpr int32_t kShockImage = 4;
constexpr int32_t kBlinkImage = 5;
constexpr int32_t kDustImage = 8;
constexpr int32_t kBubbleImage = 11;
constexpr int32_t kLightningImage = 14;
// A particle is retired once no buff target holds its position, so the length of this fire also
// sets how long a rock normally flies.
constexpr int32_t kRockFireDuration = 30;

// Random of a range computed in 64 bits, kept within what the generator takes.
int32_t RandomUpTo(Random& random, int64_t n) {
  return random(static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX)));
}

// Saturates instead of wrapping; AddExplosionBuff needs this because 2 * c alone can exceed an
// int32_t for a huge count.
int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

double Degrees(double radians) { return radians * 180.0 / kPi; }

// The adders pass a random first countdown, so buffs added in one frame tend to emit in different
// frames. That draw is spent even when the list is full and the buff is refused.
bool AddPeriodic(BuffList& buffs, BuffKind kind, const char* name, int32_t period,
                 int32_t countdown, const FollowedPosition& target, int32_t duration) {
  Buff buff;
  buff.name = name;
  buff.kind = kind;
  buff.pos = target.now;
  buff.lastPos = target.now;  // a new buff has not moved yet
  buff.target = target.handle;
  buff.period = period;
  buff.countdown = countdown;
  buff.duration = duration;
  return buffs.Append(buff);
}

// Leaves target and duration at their defaults, since UpdateBuffs drops these kinds after one
// emission without reading either.
bool AddOneShot(BuffList& buffs, BuffKind kind, const char* name, int32_t x, int32_t y) {
  Buff buff;
  buff.name = name;
  buff.kind = kind;
  buff.pos = {static_cast<double>(x), static_cast<double>(y)};
  buff.lastPos = buff.pos;
  return buffs.Append(buff);
}

// pos + (Random(2r) - r, Random(2r) - r), x drawn first.
Vec2 Scatter(Random& random, Vec2 pos, int32_t r) {
  const double dx = random(2 * r) - r;
  const double dy = random(2 * r) - r;
  return {pos.x + dx, pos.y + dy};
}

// vx stays 0, so these sprites drift only vertically. A full effect list drops the sprite silently
// and the buff carries on.
void Append(EffectList& effects, Vec2 at, int32_t image, int32_t life, int32_t rotation,
            double vy, float scale) {
  Effect effect;
  effect.x = at.x;
  effect.y = at.y;
  effect.vy = vy;
  effect.life = life;
  effect.image = image;
  effect.rotation = rotation;
  effect.scale = scale;
  effects.Append(effect);
}

// The flame's lean: the bearing of a point 10 above where the buff was, seen from where it is now;
// 0 (straight up) for a buff that has not moved.
double FireBase(const Buff& buff) {
  if (buff.pos == buff.lastPos) return 0.0;
  // A buff that went from (0, 0) to (10, 0) looks from (10, 0) at (0, -10), up and to the left, so
  // the flame trails behind the movement.
  return Degrees(AngleOfPoint(buff.pos, {buff.lastPos.x, buff.lastPos.y - 10.0}));
}

// The drop's lean: the bearing of a point 10 above the buff seen from where it was.
double WaterBase(const Buff& buff) {
  if (buff.pos == buff.lastPos) return 0.0;
  // The same move looks from (0, 0) at (10, -10), up and to the right, so the drop leans the
  // opposite way to the flame.
  return Degrees(AngleOfPoint(buff.lastPos, {buff.pos.x, buff.pos.y - 10.0}));
}

// Called before the buff follows its target, so pos and lastPos are still those left by the
// previous update.
void Emit(const Buff& buff, EffectList& effects, Random& random) {
  switch (buff.kind) {
    case BuffKind::kBlink: {
      const Vec2 at = Scatter(random, buff.pos, 20);
      const int32_t rotation = random(360);
      const float scale = static_cast<float>(random(5) + 5) / 10.0f;
      Append(effects, at, kBlinkImage, 20, rotation, 0.0, scale);
      break;
    }
    case BuffKind::kBubble: {
      const Vec2 at = Scatter(random, buff.pos, 10);
      const float scale = static_cast<float>(random(5) + 5) / 20.0f;
      Append(effects, at, kBubbleImage, 50, 0, -1.0, scale);
      break;
    }
    case BuffKind::kDust: {
      // The cloud reaches 3 * spread to either side: 90 at 30 frames left, 3 at the last frame, 30
      // for an endless buff. The 64-bit type keeps 6 * spread from overflowing for long durations.
      const int64_t spread = buff.duration >= 0 ? buff.duration : kEndlessDustSpread;
      const double x = buff.pos.x - 3.0 * static_cast<double>(spread) +
                       RandomUpTo(random, 6 * spread);
      const double y = buff.pos.y - 3.0 * static_cast<double>(spread) +
                       RandomUpTo(random, 6 * spread);
      const int32_t rotation = random(360);
      const float scale = static_cast<float>(random(5) + 5) / 10.0f;
      Append(effects, {x, y}, kDustImage, 20, rotation, -1.0, scale);
      break;
    }
    case BuffKind::kFire: {
      const Vec2 at = Scatter(random, buff.pos, 20);
      const int32_t rotation = RoundToInt(FireBase(buff) + random(40) - 20);
      // The 0.0f scale is a placeholder that SettleEffectScales turns into 1 at the start of the
      // next update.
      Append(effects, at, kFlameImage, 20, rotation, -3.0, 0.0f);
      break;
    }
    case BuffKind::kShock: {
      const Vec2 at = Scatter(random, buff.pos, 20);
      Append(effects, at, kShockImage, 20, random(360), 0.0, 0.0f);
      break;
    }
    case BuffKind::kWater: {
      const Vec2 at = Scatter(random, buff.pos, 20);
      const int32_t rotation = RoundToInt(WaterBase(buff) + random(40) - 20);
      Append(effects, at, kDropImage, 20, rotation, 0.5, 0.0f);
      break;
    }
    case BuffKind::kExplosion:
      Append(effects, buff.pos, kExplosionImage, 20, 0, 0.0, 0.0f);
      break;
    case BuffKind::kLightning:
      Append(effects, buff.pos, kLightningImage, 20, 0, 0.0, 2.0f);
      Append(effects, buff.pos + Vec2{200.0, 570.0}, kLightningImage, 20, 45, 0.0, 2.0f);
      Append(effects, buff.pos + Vec2{530.0, 212.0}, kLightningImage, 20, -45, 0.0, 2.0f);
      break;
  }
}

bool OneShot(BuffKind kind) { return kind == BuffKind::kExplosion || kind == BuffKind::kLightning; }

}  // namespace

bool AddBlinkBuff(BuffList& buffs, Random& random, const FollowedPosition& target,
                  int32_t duration) {
  return AddPeriodic(buffs, BuffKind::kBlink, "blink", 2, random(5), target, duration);
}

bool AddBubbleBuff(BuffList& buffs, Random& random, const FollowedPosition& target,
                   int32_t duration) {
  return AddPeriodic(buffs, BuffKind::kBubble, "bubble", 5, random(5), target, duration);
}

bool AddDustBuff(BuffList& buffs, Random& random, const FollowedPosition& target,
                 int32_t duration) {
  return AddPeriodic(buffs, BuffKind::kDust, "dust", 10, random(10), target, duration);
}

bool AddFireBuff(BuffList& buffs, Random& random, const FollowedPosition& target,
                 int32_t duration) {
  return AddPeriodic(buffs, BuffKind::kFire, "fire", 4, random(4), target, duration);
}

bool AddShockBuff(BuffList& buffs, Random& random, const FollowedPosition& target,
                  int32_t duration) {
  return AddPeriodic(buffs, BuffKind::kShock, "shock", 20, random(20), target, duration);
}

bool AddWaterBuff(BuffList& buffs, Random& random, const FollowedPosition& target,
                  int32_t duration) {
  return AddPeriodic(buffs, BuffKind::kWater, "water", 20, random(20), target, duration);
}

// The result speaks only for the explosion sprite; rocks are thrown even if the buff list refused
// it.
bool AddExplosionBuff(EffectState& state, Random& random, int32_t x, int32_t y, int32_t count) {
  const bool added = AddOneShot(state.buffs, BuffKind::kExplosion, "explosion", x, y);
  const int64_t c = count;
  for (int64_t k = 0; k < c; ++k) {
    // With count 3, vx lies in -6..6 and vy in -6..0, where negative is up. Gravity adds 1 per
    // frame, so a rock starting at -6 rises for six frames.
    const int32_t vx = ClampToInt32(RandomUpTo(random, 4 * c) - 2 * c);
    const int32_t vy = -RandomUpTo(random, 2 * c);
    const int32_t slot = CreateEffectParticle(state.particles, x, y, vx, vy, kRockImage);
    // A full table refuses every further rock.
    if (slot == 0) break;
    AddFireBuff(state.buffs, random, FollowEffectParticle(state.particles, slot),
                kRockFireDuration);
  }
  return added;
}

bool AddLightningBuff(BuffList& buffs, int32_t x, int32_t y) {
  return AddOneShot(buffs, BuffKind::kLightning, "lightning", x, y);
}

void UpdateBuffs(EffectState& state, const World& world, Camera& camera, Random& random) {
  // Must precede the emissions, so that a sprite emitted in this frame keeps scale 0 until the
  // next update.
  SettleEffectScales(state.effects);
  const PositionSources sources{world, state.particles, camera.mouseWorld, state.weatherParticles};
  // Ended buffs are only marked here and removed after the loop, which keeps k and the buff
  // reference valid; Emit adds to the effects, not to the buffs.
  std::vector<char> ended(state.buffs.Size(), 0);
  for (size_t k = 0; k < state.buffs.Size(); ++k) {
    Buff& buff = state.buffs[k];
    if (OneShot(buff.kind)) {
      Emit(buff, state.effects, random);
      ended[k] = 1;
      continue;
    }
    // With period 4 and a first countdown of 3, the buff emits in updates 3, 7, 11 and so on; a
    // first countdown of 0 or 1 emits at once.
    buff.countdown -= 1;
    if (buff.countdown <= 0) {
      Emit(buff, state.effects, random);
      buff.countdown = buff.period;
    }
    buff.lastPos = buff.pos;
    const std::optional<Vec2> now = ResolvePosition(sources, buff.target);
    if (now) buff.pos = *now;
    // A duration of 30 runs out in the 30th update. A duration of 0 ends in the next one, while -1
    // is neither counted down nor ended by age.
    if (buff.duration > 0) buff.duration -= 1;
    // A buff whose followed position has gone ends with it.
    if (!now || (buff.duration <= 0 && buff.duration != -1)) ended[k] = 1;
  }
  size_t index = 0;
  // index matches the marks only because RemoveIf asks once per element, in order.
  state.buffs.RemoveIf([&](const Buff&) { return ended[index++] != 0; });
  // Also ages the sprites emitted above, so a life of 20 is already 19 when this update ends.
  MoveEffects(state.effects);
  // Comes after the removal, so a particle whose last buff has just ended no longer counts as
  // held.
  UpdateEffectParticles(state.particles, state.buffs, sources);
  camera.shake = std::max(camera.shake - 1, 0);
}

void EndAllBuffs(BuffList& buffs) {
  // A periodic buff may still emit once more, because UpdateBuffs emits before it checks the
  // duration.
  for (Buff& buff : buffs) buff.duration = 0;
}

bool EntityHasBuff(const BuffList& buffs, const PositionSources& sources, int32_t entityId,
                   const std::string& name) {
  std::vector<Vec2> centers;
  const World& world = sources.world;
  for (int k = 0; k <= world.entityCount; ++k) {
    // Several entities may share an id, so each match adds its centre. Id 0 matches nothing, which
    // makes the answer false.
    if (world.entities[k].id == entityId && entityId != 0) centers.push_back(world.entities[k].center);
  }
  if (centers.empty()) return false;
  for (const Buff& buff : buffs) {
    if (buff.name != name) continue;
    // Resolved afresh, as buff.pos dates from the last update and the entity may have moved since.
    const std::optional<Vec2> at = ResolvePosition(sources, buff.target);
    if (!at) continue;
    if (std::find(centers.begin(), centers.end(), *at) != centers.end()) return true;
  }
  return false;
}

}  // namespace tandem

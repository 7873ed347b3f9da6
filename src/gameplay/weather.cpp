/*
 * Spawns, moves and removes the current weather's particles and fades the background.
 * UpdateWeather rewrites a shared spawn template from the weather's name, tops up four bands along
 * the edges of the spawn area, and then moves the whole list; SpawnWeatherParticle copies the
 * template, so it has to be written first. A particle keeps the name it was spawned with and
 * MoveParticle picks its behaviour from that, so particles of an earlier weather go on as before
 * until they leave the area. Trails and buffs are tied to particles by handles and go with them in
 * RemoveWeatherParticle.
 */
#include "gameplay/weather.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "gameplay/buffs.h"
#include "gameplay/camera.h"
#include "gameplay/effect_state.h"
#include "gameplay/weather_state.h"
#include "physics/geometry.h"
#include "physics/world.h"

namespace tandem {

namespace {

constexpr int32_t kRockImage = 3;
constexpr int32_t kRaindropImage = 10;
constexpr int32_t kBubbleImage = 11;
constexpr int32_t kBlueImage = 12;
constexpr int32_t kSnowflakeImage = 15;
constexpr double kMargin = 100.0;
constexpr double kRainDensity = 5.000000000000001e-7;
// A band's target is 100 * density * length: 0.5 for a length of 1000 here and 0.05 with the
// rain's density, so at such sizes spawning rests on the chance in RefillBand.
constexpr double kStormDensity = 5.000000000000001e-6;
constexpr double kFireRainDensity = 3.000000000000001e-7;
constexpr double kDropDepth = 30.0;
constexpr int32_t kFireRainShake = 20;

// Random of a range given as a real, rounded first and kept within what the generator takes.
int32_t RandomOf(Random& random, double n) { return random(RoundToInt(n)); }

void SetTarget(WeatherChoice& choice, int16_t red, int16_t green, int16_t blue) {
  choice.targetRed = red;
  choice.targetGreen = green;
  choice.targetBlue = blue;
}

void SetMotion(WeatherTemplate& t, const char* name, double vx, double vy, double ax, double ay,
               int32_t image, double density) {
  t.name = name;
  t.vx = vx;
  t.vy = vy;
  t.ax = ax;
  t.ay = ay;
  t.image = image;
  t.density = density;
}

// A random turn R, a random spin S and a scale of base + 0..0.5, drawn in that order.
void Tumble(WeatherTemplate& t, Random& random, double baseScale) {
  t.rotation = random(360);
  t.spin = (random(40) - 20) / 10.0;
  t.scale = random(5) / 10.0 + baseScale;
}

// Writes the template and the background target of the current weather and runs its extra
// events. Names the table does not know leave both as they were and spawn nothing.
void WriteTemplate(const WeatherContext& ctx, const WeatherArea& area) {
  WeatherState& state = ctx.weather;
  WeatherTemplate& t = state.spawn;
  WeatherChoice& choice = state.choice;
  Random& random = ctx.random;
  const int32_t base = ctx.effectBase;
  const std::string& name = choice.weatherName;
  if (name == "rain") {
    SetMotion(t, "rain", 1.0, 10.0, 0.05, 0.1, base + kRaindropImage, kRainDensity);
    t.scale = 1.0;
    SetTarget(choice, 40, 30, 0);
  } else if (name == "storm") {
    SetMotion(t, "storm", 4.0, 10.0, 0.1, 0.1, base + kRaindropImage, kStormDensity);
    t.scale = 1.0;
    SetTarget(choice, 50, 50, 50);
    // About one call in 500 flashes grey, and only over a darker background, so it cannot cut
    // short a white flash that is still fading.
    if (random(500) == 1 && state.background.red < 100) state.background = {100, 100, 100};
    if (random(1500) == 1) {
      state.background = {255, 255, 255};
      AddLightningBuff(ctx.effects.buffs, RoundToInt(area.topLeft.x + 100.0),
                       RoundToInt(area.topLeft.y + 100.0));
    }
  } else if (name == "snow") {
    SetMotion(t, "snow", 0.0, 2.0, 0.0, 0.0, base + kSnowflakeImage, kStormDensity);
    Tumble(t, random, 0.5);
    SetTarget(choice, 50, 50, 100);
  } else if (name == "snowstorm") {
    // Drawn anew on each call, so one frame's spawns are all flakes or all rain, and the colour
    // target swings between the two.
    if (random(2) == 1) {
      SetMotion(t, "snowstorm_flake", 0.0, 2.0, 0.1, 0.0, base + kSnowflakeImage, kStormDensity);
      Tumble(t, random, 0.5);
      SetTarget(choice, 100, 100, 255);
    } else {
      SetMotion(t, "snowstorm_rain", 3.0, 10.0, 0.1, 0.1, base + kRaindropImage, kStormDensity);
      // The template outlasts the frame, so the turn and spin left by a flake frame are cleared
      // here.
      t.rotation = 0.0;
      t.spin = 0.0;
      t.scale = 1.0;
      SetTarget(choice, 50, 50, 100);
    }
  } else if (name == "firerain") {
    SetMotion(t, "firerain", -2.0, 2.0, 0.0, 0.1, base + kRockImage, kFireRainDensity);
    Tumble(t, random, 2.0);
    SetTarget(choice, 100, 0, 0);
    if (random(100) == 1) SetShake(ctx.camera, kFireRainShake);
  } else if (name == "bubble") {
    SetMotion(t, "bubble", 0.0, -2.0, 0.0, 0.0, base + kBubbleImage, kRainDensity);
    t.rotation = 0.0;
    t.spin = 0.0;
    t.scale = random(5) / 10.0 + 0.5;
    SetTarget(choice, 0, 100, 50);
  } else if (name.empty()) {
    t.density = 0.0;
    SetTarget(choice, 0, 0, 0);
  } else {
    // Density 0 makes the band targets 0, so RefillBands spawns nothing, while the old colour
    // target stays.
    t.density = 0.0;
  }
}

struct Band {
  double x1, y1, x2, y2;  // count rectangle
  double target;          // particles the band should hold
};

// Tops up one band: the shortfall rounded, and a shortfall below one now and then made whole.
void RefillBand(const WeatherContext& ctx, const Band& band, auto spawnPosition) {
  const int32_t present =
      CountWeatherParticles(ctx.effects, RoundToInt(band.x1), RoundToInt(band.y1),
                            RoundToInt(band.x2), RoundToInt(band.y2));
  double k = band.target - present;
  if (k < 1.0) {
    if (k <= 0.0) return;
    // A shortfall of 0.05 becomes 1 when random(20) draws 1, about once in 20 calls; otherwise it
    // rounds to 0 below.
    if (RandomOf(ctx.random, 1.0 / k) == 1) k = 1.0;
  }
  // A view zoomed out almost to a point makes the area (and k) huge; no more spawns are tried
  // than the list has free slots, so such a frame stays short.
  const int32_t free = kMaxWeatherParticles - ctx.effects.weatherParticles.Count();
  // The comparison is made in double, before rounding, so a huge k is never converted to an
  // integer.
  const int32_t spawns = k >= static_cast<double>(free) ? free : RoundToInt(k);
  for (int32_t n = 0; n < spawns; ++n) {
    const Vec2 at = spawnPosition();
    SpawnWeatherParticle(ctx, RoundToInt(at.x), RoundToInt(at.y));
  }
}

// The top and bottom bands leave out the corners, which belong to the side bands. The position
// makers run inside RefillBand, once for each spawn.
void RefillBands(const WeatherContext& ctx, const WeatherArea& area) {
  const Vec2 tl = area.topLeft;
  const Vec2 br = area.bottomRight;
  const double t = ctx.weather.spawn.density;
  const double across = 100.0 * t * (br.y - tl.y - 2.0 * kMargin);
  const double down = 100.0 * t * (br.y - tl.y);
  Random& random = ctx.random;
  auto alongTop = [&](double y0, double sign) {
    // y0 and sign are captured by value because the inner lambda outlives the call that takes them
    // as parameters; the rest refers to locals of RefillBands.
    return [&, y0, sign] {
      const double x = tl.x + kMargin + RandomOf(random, br.x - tl.x - 2.0 * kMargin);
      const double y = y0 + sign * random(100);
      return Vec2{x, y};
    };
  };
  auto alongSide = [&](double x0, double sign) {
    return [&, x0, sign] {
      const double x = x0 + sign * random(100);
      const double y = tl.y + RandomOf(random, br.y - tl.y);
      return Vec2{x, y};
    };
  };
  RefillBand(ctx, {tl.x + kMargin, tl.y, br.x - kMargin, tl.y + kMargin, across},
             alongTop(tl.y, 1.0));
  RefillBand(ctx, {tl.x + kMargin, br.y - kMargin, br.x - kMargin, br.y, across},
             alongTop(br.y, -1.0));
  RefillBand(ctx, {tl.x, tl.y, tl.x + kMargin, br.y + kMargin, down}, alongSide(tl.x, 1.0));
  RefillBand(ctx, {br.x - kMargin, tl.y, br.x, br.y, down}, alongSide(br.x, -1.0));
}

// Steps of one cannot pass the target, so a channel settles on it: from 255 to 50 takes 205 calls.
int16_t StepTowards(int16_t current, int16_t target) {
  if (current < target) return static_cast<int16_t>(current + 1);
  if (current > target) return static_cast<int16_t>(current - 1);
  return current;
}

void FadeBackground(WeatherState& state) {
  BackgroundColour& c = state.background;
  c.red = StepTowards(c.red, state.choice.targetRed);
  c.green = StepTowards(c.green, state.choice.targetGreen);
  c.blue = StepTowards(c.blue, state.choice.targetBlue);
}

// The bearing of the particle's motion in degrees, worked out in 32-bit floats.
double MotionBearing(const WeatherParticle& p) {
  const auto radians = static_cast<float>(AngleOfPoint({p.x, p.y}, {p.x - p.vx, p.y - p.vy}));
  return static_cast<double>(radians * 180.0f / static_cast<float>(kPi));
}

// True as soon as one water space has the point more than 30 to the positive side of its line,
// which runs through w.p in the direction (-w.n.y, w.n.x); a drop right at the line is kept.
bool DeepInWater(const World& world, const WeatherParticle& p) {
  for (const WaterSpace& w : world.waterSpaces) {
    const float depth = SideOfLine(
        static_cast<float>(w.p.x), static_cast<float>(w.p.y), static_cast<float>(w.p.x - w.n.y),
        static_cast<float>(w.p.y + w.n.x), static_cast<float>(p.x), static_cast<float>(p.y));
    if (depth > kDropDepth) return true;
  }
  return false;
}

bool Inside(const WeatherArea& area, const WeatherParticle& p) {
  return area.topLeft.x < p.x && p.x < area.bottomRight.x && area.topLeft.y < p.y &&
         p.y < area.bottomRight.y;
}

// Moves one particle; true when it is to be removed.
bool MoveParticle(const WeatherContext& ctx, const WeatherArea& area, WeatherParticle& p,
                  int32_t gust) {
  // Position moves by the old velocity, which takes its acceleration only afterwards.
  p.x += p.vx;
  p.y += p.vy;
  p.vx += p.ax;
  p.vy += p.ay;
  p.rotation += p.spin;
  bool marked = false;
  const std::string& name = p.name;
  if (name == "rain" || name == "storm" || name == "drop" || name == "snowstorm_rain") {
    // Overrides the spin just added, so streaks turn with their motion.
    p.rotation = MotionBearing(p);
  }
  // gust is one draw shared by the whole list, so the storm sways together: 75 adds 0.005 to a
  // flake's ax and 0.025 to the rain's. The changes add up in ax from frame to frame.
  if (name == "snowstorm_flake") p.ax += (gust - 50) / 5000.0;
  if (name == "snowstorm_rain") p.ax += (gust - 50) / 1000.0;
  // Here each particle draws for itself, so flakes and bubbles drift apart.
  if (name == "snow" || name == "bubble") p.ax += (ctx.random(20) - 10) / 50000.0;
  if (name == "drop") marked = DeepInWater(ctx.world, p);
  return marked || !Inside(area, p);
}

}  // namespace

WeatherArea SpawnArea(const Camera& camera, double zoom, int32_t cameraX, int32_t cameraY) {
  const Vec2 c{camera.cameraPos.x + camera.screenWidth / 2.0,
               camera.cameraPos.y + camera.screenHeight / 2.0};
  auto toWorld = [&](double sx, double sy) {
    return Vec2{(sx + cameraX - zoom * c.x) / (1.0 - zoom),
                (sy + cameraY - zoom * c.y) / (1.0 - zoom)};
  };
  return {toWorld(-kMargin, -kMargin),
          toWorld(camera.screenWidth + kMargin, camera.screenHeight + kMargin)};
}

void UpdateWeather(const WeatherContext& ctx, double zoom, int32_t cameraX, int32_t cameraY) {
  const WeatherArea area = SpawnArea(ctx.camera, zoom, cameraX, cameraY);
  WriteTemplate(ctx, area);
  if (!ctx.weather.choice.weatherName.empty()) RefillBands(ctx, area);
  FadeBackground(ctx.weather);
  const int32_t gust = ctx.random(100);
  WeatherParticleList& list = ctx.effects.weatherParticles;
  for (int32_t slot = list.First(); slot != 0;) {
    // Read before the move, since removal takes the slot out of the list.
    const int32_t next = list.Next(slot);
    if (MoveParticle(ctx, area, list[slot], gust)) {
      RemoveWeatherParticle(ctx.effects, ctx.world, ctx.camera.mouseWorld, slot);
    }
    slot = next;
  }
}

int32_t SpawnWeatherParticle(const WeatherContext& ctx, int32_t x, int32_t y) {
  const WeatherTemplate& t = ctx.weather.spawn;
  WeatherParticle p;
  p.x = x;
  p.y = y;
  p.vx = t.vx;
  p.vy = t.vy;
  p.ax = t.ax;
  p.ay = t.ay;
  p.rotation = t.rotation;
  p.spin = t.spin;
  p.scale = t.scale;
  p.image = t.image;
  p.name = t.name;
  EffectState& effects = ctx.effects;
  const int32_t slot = effects.weatherParticles.Append(p);
  // A full list ends here, before a trail or buff could be tied to a particle that does not exist.
  if (slot == 0) return 0;
  const FollowedPosition followed = FollowWeatherParticle(effects.weatherParticles, slot);
  const int32_t blue = ctx.effectBase + kBlueImage;
  if (p.name == "rain") {
    // The result is ignored: when the trail list is full the particle flies without a trail.
    CreateTrail(effects.trails, followed, 15, 2, blue);
  } else if (p.name == "storm" || p.name == "snowstorm_rain") {
    CreateTrail(effects.trails, followed, 8, 2, blue);
  } else if (p.name == "firerain") {
    AddFireBuff(effects.buffs, ctx.random, followed, -1);
  }
  return slot;
}

// Bypasses the template, so a drop does not depend on the current weather. The name gives it the
// bearing and the water test in MoveParticle, and its trail uses the same image.
int32_t SpawnSplashDrop(EffectState& effects, int32_t x, int32_t y, int32_t vx, int32_t vy,
                        Vec2 acceleration, int32_t image) {
  WeatherParticle p;
  p.x = x;
  p.y = y;
  p.vx = vx;
  p.vy = vy;
  p.ax = acceleration.x;
  p.ay = acceleration.y;
  p.scale = 0.25;
  p.image = image;
  p.name = "drop";
  const int32_t slot = effects.weatherParticles.Append(p);
  if (slot == 0) return 0;
  CreateTrail(effects.trails, FollowWeatherParticle(effects.weatherParticles, slot), 15, 4, image);
  return slot;
}

int32_t CountWeatherParticles(const EffectState& effects, int32_t x1, int32_t y1, int32_t x2,
                              int32_t y2) {
  const WeatherParticleList& list = effects.weatherParticles;
  int32_t count = 0;
  for (int32_t slot = list.First(); slot != 0; slot = list.Next(slot)) {
    const WeatherParticle& p = list[slot];
    // Strict on all sides, so a particle on the edge shared by two bands counts in neither.
    if (x1 < p.x && p.x < x2 && y1 < p.y && p.y < y2) count += 1;
  }
  return count;
}

void RemoveWeatherParticle(EffectState& effects, const World& world, const Vec2& mouseWorld,
                           int32_t slot) {
  WeatherParticleList& list = effects.weatherParticles;
  if (!list.Live(slot)) return;
  const PositionSources sources{world, effects.particles, mouseWorld, list};
  const uint32_t generation = list.Generation(slot);
  auto follows = [&](const PositionHandle& h) {
    return h.owner == PositionOwner::kWeatherParticle && h.slot == slot && h.serial == generation;
  };
  // Also sweeps out trails whose anchors are gone for other reasons, while buffs are tested
  // against this particle alone. Both run before list.Remove, while the slot and its generation
  // are still live.
  effects.trails.RemoveIf([&](const Trail& trail) {
    return follows(trail.anchor) || !ResolvePosition(sources, trail.anchor).has_value();
  });
  effects.buffs.RemoveIf([&](const Buff& buff) { return follows(buff.target); });
  list.Remove(slot);
}

// Keeps only what follows a weather particle; entries that follow the mouse or have no owner go as
// well.
void ClearLevelBuffsAndTrails(EffectState& effects) {
  auto weather = [](const PositionHandle& h) { return h.owner == PositionOwner::kWeatherParticle; };
  effects.buffs.RemoveIf([&](const Buff& buff) { return !weather(buff.target); });
  effects.trails.RemoveIf([&](const Trail& trail) { return !weather(trail.anchor); });
}

}  // namespace tandem

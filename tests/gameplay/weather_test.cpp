#include "gameplay/weather.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gameplay/effects_fixture.h"
#include "gameplay/weather_state.h"
#include "gameplay/world_effects.h"
#include "physics/construction.h"

namespace tandem {
namespace {

using testing::EffectsFixture;

// The weather of a 1280 x 1024 screen with the camera at the world's origin.
struct WeatherFixture : EffectsFixture {
  WeatherParticleList& list = fx.weatherParticles;

  WeatherContext Ctx() {
    return WeatherContext{game.sim.weather, fx,          game.sim.world,
                          game.sim.camera,  game.sim.world.random, game.images.effectBase};
  }
  void Weather(const std::string& name) { game.sim.weather.choice.weatherName = name; }
  void Frame(double zoom = 0.0) { UpdateWeather(Ctx(), zoom, 0, 0); }
  void Frames(int n, double zoom = 0.0) {
    for (int k = 0; k < n; ++k) Frame(zoom);
  }
  BackgroundColour& Background() { return game.sim.weather.background; }
  WeatherChoice& Choice() { return game.sim.weather.choice; }
  // Slots that have ever held a particle: new particles take the lowest free slot, so after the
  // first frame this is how many were spawned, whether or not they have left again.
  int SlotsEverUsed() const {
    int used = 0;
    for (int32_t slot = 1; slot <= kMaxWeatherParticles; ++slot) used += list.Generation(slot) > 0;
    return used;
  }
  // Every buff and trail that follows a weather particle still finds it.
  void ExpectFollowersSound() {
    const PositionSources sources = Sources();
    for (const Buff& buff : fx.buffs) {
      if (buff.target.owner == PositionOwner::kWeatherParticle) {
        ASSERT_TRUE(ResolvePosition(sources, buff.target).has_value());
      }
    }
    for (const Trail& trail : fx.trails) {
      if (trail.anchor.owner == PositionOwner::kWeatherParticle) {
        ASSERT_TRUE(ResolvePosition(sources, trail.anchor).has_value());
      }
    }
  }
};

bool Same(const BackgroundColour& c, int r, int g, int b) {
  return c.red == r && c.green == g && c.blue == b;
}

TEST(Weather, TheSpawnAreaIsTheViewWithAMarginOf100ScreenPixels) {
  WeatherFixture f;
  const WeatherArea plain = SpawnArea(f.game.sim.camera, 0.0, 0, 0);
  EXPECT_EQ(plain.topLeft, (Vec2{-100.0, -100.0}));
  EXPECT_EQ(plain.bottomRight, (Vec2{1380.0, 1124.0}));
  // Zoomed out by half about the view centre (640, 512): twice the size, same centre.
  const WeatherArea half = SpawnArea(f.game.sim.camera, 0.5, 0, 0);
  EXPECT_EQ(half.topLeft, (Vec2{-840.0, -712.0}));
  EXPECT_EQ(half.bottomRight, (Vec2{2120.0, 1736.0}));
}

TEST(Weather, ZoomingOutGrowsTheBandTargetsWithTheAreasHeight) {
  // A storm holds 5e-4 particles per unit of height in each band. The first frame spawns the
  // rounded targets of the four empty bands: at zoom 0 the area is 1224 high (0.512 and 0.612
  // round to 1), at 0.8 it is 6120 high (2.96 and 3.06 round to 3), at 0.9 12240 (6.02, 6.12).
  const struct {
    double zoom;
    int spawned;
  } cases[] = {{0.0, 4}, {0.8, 12}, {0.9, 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    WeatherFixture f;
    f.Weather("storm");
    f.Frame(c.zoom);
    EXPECT_EQ(f.SlotsEverUsed(), c.spawned);
  }
}

TEST(Weather, AStormSpawnsStreaksWithTrailsThatPointAlongTheirMotion) {
  WeatherFixture f;
  f.Weather("storm");
  f.Frames(30);
  ASSERT_GT(f.list.Count(), 0);
  EXPECT_EQ(static_cast<int32_t>(f.fx.trails.Size()), f.list.Count());
  const WeatherTemplate& t = f.game.sim.weather.spawn;
  EXPECT_EQ(t.density, 5.000000000000001e-6);
  EXPECT_EQ(t.image, f.game.images.effectBase + 10);
  for (int32_t slot = f.list.First(); slot != 0; slot = f.list.Next(slot)) {
    const WeatherParticle& p = f.list[slot];
    EXPECT_EQ(p.name, "storm");
    EXPECT_EQ(p.ax, 0.1);
    // Falling down and to the right: the sprite's top points up and left, between 270 and 360.
    EXPECT_GT(p.rotation, 270.0);
    EXPECT_LT(p.rotation, 360.0);
  }
  for (const Trail& trail : f.fx.trails) {
    EXPECT_EQ(trail.pointCount, 8);
    EXPECT_EQ(trail.width, 2);
    EXPECT_EQ(trail.image, f.game.images.effectBase + 12);
  }
  f.ExpectFollowersSound();
}

// Each weather spawns its own kind of particle with its own drift and motion, and its own
// follower: rain a trail of 15 points, storm streaks one of 8, fire rain an endless fire.
TEST(Weather, EachWeatherSpawnsItsKindWithItsDriftMotionAndFollower) {
  const struct {
    const char* weather;
    const char* name;  // the kind the template spawns (a snow storm writes one of two)
    double density;
    double vx, vy, ax, ay;
    int32_t image;  // effect image
    int trail;      // points of its trail, 0 = none
    bool burns;
  } cases[] = {
      {"rain", "rain", 5.000000000000001e-7, 1.0, 10.0, 0.05, 0.1, 10, 15, false},
      {"storm", "storm", 5.000000000000001e-6, 4.0, 10.0, 0.1, 0.1, 10, 8, false},
      {"snow", "snow", 5.000000000000001e-6, 0.0, 2.0, 0.0, 0.0, 15, 0, false},
      {"snowstorm", "snowstorm_flake", 5.000000000000001e-6, 0.0, 2.0, 0.1, 0.0, 15, 0, false},
      {"snowstorm", "snowstorm_rain", 5.000000000000001e-6, 3.0, 10.0, 0.1, 0.1, 10, 8, false},
      {"firerain", "firerain", 3.000000000000001e-7, -2.0, 2.0, 0.0, 0.1, 3, 0, true},
      {"bubble", "bubble", 5.000000000000001e-7, 0.0, -2.0, 0.0, 0.0, 11, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WeatherFixture f;
    f.Weather(c.weather);
    for (int k = 0; k < 50 && f.game.sim.weather.spawn.name != c.name; ++k) f.Frame();
    const WeatherTemplate& t = f.game.sim.weather.spawn;
    ASSERT_EQ(t.name, c.name);
    EXPECT_EQ(t.density, c.density);
    const int32_t slot = SpawnWeatherParticle(f.Ctx(), 640, 500);
    ASSERT_NE(slot, 0);
    const WeatherParticle& p = f.list[slot];
    EXPECT_EQ(p.name, c.name);
    EXPECT_EQ(p.image, f.game.images.effectBase + c.image);
    int trails = 0, fires = 0;
    for (const Trail& trail : f.fx.trails) {
      if (trail.anchor.owner != PositionOwner::kWeatherParticle || trail.anchor.slot != slot) continue;
      ++trails;
      EXPECT_EQ(trail.pointCount, c.trail);
      EXPECT_EQ(trail.width, 2);
      EXPECT_EQ(trail.image, f.game.images.effectBase + 12);
    }
    for (const Buff& buff : f.fx.buffs) {
      if (buff.target.owner != PositionOwner::kWeatherParticle || buff.target.slot != slot) continue;
      ++fires;
      EXPECT_EQ(buff.name, "fire");
      EXPECT_EQ(buff.duration, -1);
    }
    EXPECT_EQ(trails, c.trail > 0 ? 1 : 0);
    EXPECT_EQ(fires, c.burns ? 1 : 0);
    // One frame later (with no weather writing the template): moved by its speed, then sped up.
    f.Weather("none");
    f.Frame();
    ASSERT_TRUE(f.list.Live(slot));
    EXPECT_EQ(p.x, 640.0 + c.vx);
    EXPECT_EQ(p.y, 500.0 + c.vy);
    EXPECT_EQ(p.vx, c.vx + c.ax);
    EXPECT_EQ(p.vy, c.vy + c.ay);
    EXPECT_EQ(p.ay, c.ay);
  }
}

// The first frame at zoom 0.9 fills the four empty bands of the spawn area in the order top,
// bottom, left, right, six particles each (slots 1-6, 7-12, 13-18, 19-24). A removed particle's
// record stays in its slot until the slot is filled again, so every spawn can be read back: a
// storm particle has moved by (4, 10) since.
TEST(Weather, EachBandSpawnsInsideItsOwnStripOfTheSpawnArea) {
  WeatherFixture f;
  f.Weather("storm");
  f.Frame(0.9);
  ASSERT_EQ(f.SlotsEverUsed(), 24);
  const WeatherArea area = SpawnArea(f.game.sim.camera, 0.9, 0, 0);
  const Vec2 tl = area.topLeft, br = area.bottomRight;
  const struct {
    const char* band;
    double x1, x2, y1, y2;  // where its spawns may land
  } bands[] = {
      {"top", tl.x + 100, br.x - 100, tl.y, tl.y + 100},
      {"bottom", tl.x + 100, br.x - 100, br.y - 100, br.y},
      {"left", tl.x, tl.x + 100, tl.y, br.y},
      {"right", br.x - 100, br.x, tl.y, br.y},
  };
  for (int b = 0; b < 4; ++b) {
    SCOPED_TRACE(bands[b].band);
    for (int32_t slot = 6 * b + 1; slot <= 6 * b + 6; ++slot) {
      const double x = f.list[slot].x - 4.0;
      const double y = f.list[slot].y - 10.0;
      // Corners and spawn positions are rounded to whole units.
      EXPECT_GE(x, bands[b].x1 - 1.0) << slot;
      EXPECT_LE(x, bands[b].x2 + 1.0) << slot;
      EXPECT_GE(y, bands[b].y1 - 1.0) << slot;
      EXPECT_LE(y, bands[b].y2 + 1.0) << slot;
    }
  }
}

// Once per frame a storm may light a sky darker than red 100 to grey 100 at once (1 frame in 501);
// the fade then takes it back down one step per frame.
TEST(Weather, AStormLightsADarkSkyToGreyNowAndThen) {
  WeatherFixture f;
  f.Weather("storm");
  f.Background() = {50, 50, 50};
  int greyFlashes = 0;
  for (int frame = 0; frame < 5000; ++frame) {
    f.fx.buffs.Clear();
    const int16_t before = f.Background().red;
    f.Frame();
    const BackgroundColour& now = f.Background();
    ASSERT_TRUE(now.green == now.red && now.blue == now.red);
    if (now.red == 99 && before != 100) {
      ++greyFlashes;
      EXPECT_LT(before, 100);
    } else {
      // Otherwise the colour fades by one step, settles at 50 or is struck white (254 after the
      // frame's fade).
      ASSERT_TRUE(now.red == before - 1 || (now.red == 50 && before == 50) || now.red == 254)
          << before << " to " << now.red;
    }
  }
  EXPECT_GE(greyFlashes, 3);
}

// A snow storm's gust is one random number per frame shared by all its particles: flakes drift by
// (g - 50) / 5000, rain five times as much. Snow and bubbles wander by a random number of their
// own, (Random(20) - 10) / 50000 per particle.
TEST(Weather, ASnowStormGustsAllParticlesAlikeWhileSnowWandersOnItsOwn) {
  WeatherFixture f;
  f.Weather("none");
  WeatherTemplate& t = f.game.sim.weather.spawn;
  t = WeatherTemplate{};
  auto spawn = [&](const char* name) {
    t.name = name;
    return SpawnWeatherParticle(f.Ctx(), 640, 500);
  };
  const int32_t flake1 = spawn("snowstorm_flake"), flake2 = spawn("snowstorm_flake");
  const int32_t rain = spawn("snowstorm_rain");
  const int32_t snow1 = spawn("snow"), snow2 = spawn("snow"), bubble = spawn("bubble");
  bool gusts = false, snowDiffers = false, bubbleMoves = false;
  for (int frame = 0; frame < 30; ++frame) {
    SCOPED_TRACE(frame);
    auto ax = [&](int32_t slot) { return f.list[slot].ax; };
    const double flakeBefore = ax(flake1), rainBefore = ax(rain), snow1Before = ax(snow1),
                 snow2Before = ax(snow2), bubbleBefore = ax(bubble);
    f.Frame();
    const double gust = (ax(flake1) - flakeBefore) * 5000.0;
    EXPECT_NEAR(gust, std::round(gust), 1e-6);
    EXPECT_LE(std::fabs(gust), 50.0 + 1e-6);
    EXPECT_EQ(ax(flake2), ax(flake1));
    EXPECT_NEAR((ax(rain) - rainBefore) * 1000.0, gust, 1e-6);
    gusts = gusts || std::round(gust) != 0.0;
    const double wander1 = (ax(snow1) - snow1Before) * 50000.0;
    const double wander2 = (ax(snow2) - snow2Before) * 50000.0;
    const double wander3 = (ax(bubble) - bubbleBefore) * 50000.0;
    for (const double w : {wander1, wander2, wander3}) {
      EXPECT_NEAR(w, std::round(w), 1e-6);
      EXPECT_LE(std::fabs(w), 10.0 + 1e-6);
    }
    snowDiffers = snowDiffers || std::round(wander1) != std::round(wander2);
    bubbleMoves = bubbleMoves || std::round(wander3) != 0.0;
  }
  EXPECT_TRUE(gusts);
  EXPECT_TRUE(snowDiffers);
  EXPECT_TRUE(bubbleMoves);
}

TEST(Weather, NoWeatherFadesToBlackOneStepPerFrameAndLetsTheParticlesFallOut) {
  WeatherFixture f;
  f.Weather("snow");
  f.Frames(20);
  const int32_t before = f.list.Count();
  ASSERT_GT(before, 0);
  f.Weather("");
  f.Background() = {3, 200, 0};
  f.Frame();
  EXPECT_TRUE(Same(f.Background(), 2, 199, 0));
  EXPECT_TRUE(
      Same(BackgroundColour{f.Choice().targetRed, f.Choice().targetGreen, f.Choice().targetBlue}, 0,
           0, 0));
  EXPECT_LE(f.list.Count(), before);
  f.Frames(3);
  EXPECT_TRUE(Same(f.Background(), 0, 196, 0));
  // Snow falls 2 a frame: after 700 frames every flake has left the 1224-high area.
  f.Frames(700);
  EXPECT_EQ(f.list.Count(), 0);
  EXPECT_TRUE(Same(f.Background(), 0, 0, 0));
}

TEST(Weather, AnUnknownNameSpawnsNothingAndKeepsTheTargetOfWeatherbg) {
  WeatherFixture f;
  f.Weather("none");
  f.Choice().targetRed = 10;
  f.Choice().targetGreen = 20;
  f.Choice().targetBlue = 300;
  f.Frames(15);
  EXPECT_EQ(f.SlotsEverUsed(), 0);
  EXPECT_EQ(f.Choice().targetRed, 10);
  EXPECT_EQ(f.Choice().targetBlue, 300);
  EXPECT_TRUE(Same(f.Background(), 10, 15, 15));
}

TEST(Weather, EachWeatherOverwritesTheTargetInTheNextFrame) {
  const struct {
    const char* name;
    int r, g, b;
  } cases[] = {{"rain", 40, 30, 0},     {"storm", 50, 50, 50},  {"snow", 50, 50, 100},
               {"firerain", 100, 0, 0}, {"bubble", 0, 100, 50}, {"", 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WeatherFixture f;
    f.Weather(c.name);
    f.Choice() = {c.name, 200, 200, 200};
    f.Frame();
    EXPECT_EQ(f.Choice().targetRed, c.r);
    EXPECT_EQ(f.Choice().targetGreen, c.g);
    EXPECT_EQ(f.Choice().targetBlue, c.b);
    // The colour has taken its first step from black towards the new target.
    EXPECT_TRUE(Same(f.Background(), c.r > 0, c.g > 0, c.b > 0));
  }
}

TEST(Weather, ASnowStormAlternatesFlakesAndRainWithTheirOwnTargets) {
  WeatherFixture f;
  f.Weather("snowstorm");
  bool flake = false, rain = false;
  for (int k = 0; k < 60; ++k) {
    f.Frame();
    const WeatherTemplate& t = f.game.sim.weather.spawn;
    if (t.name == "snowstorm_flake") {
      flake = true;
      EXPECT_EQ(f.Choice().targetBlue, 255);
      EXPECT_GE(t.scale, 0.5);
      EXPECT_LE(t.scale, 1.0);
    } else {
      ASSERT_EQ(t.name, "snowstorm_rain");
      rain = true;
      EXPECT_EQ(f.Choice().targetBlue, 100);
      EXPECT_EQ(t.scale, 1.0);
    }
  }
  EXPECT_TRUE(flake);
  EXPECT_TRUE(rain);
}

TEST(Weather, AStormFlashTurnsTheSkyWhiteStrikesLightningAndFadesBackToGrey) {
  WeatherFixture f;
  f.Weather("storm");
  bool struck = false;
  for (int frame = 0; frame < 20000 && !struck; ++frame) {
    f.fx.buffs.Clear();
    f.Frame();
    for (const Buff& buff : f.fx.buffs) {
      if (buff.name != "lightning") continue;
      struck = true;
      // Struck from 100 units inside the spawn area's top-left corner (-100, -100).
      EXPECT_EQ(buff.pos, (Vec2{0.0, 0.0}));
    }
  }
  ASSERT_TRUE(struck) << "no lightning in 20000 frames";
  // White at once; the same frame's fade has already taken its first step.
  EXPECT_TRUE(Same(f.Background(), 254, 254, 254));
  // Back to grey one step per frame; below red 100 a weaker flash may lift it to 100 again.
  int frames = 0;
  for (; frames < 5000 && !Same(f.Background(), 50, 50, 50); ++frames) {
    const int16_t before = f.Background().red;
    f.fx.buffs.Clear();
    f.Frame();
    const BackgroundColour& now = f.Background();
    ASSERT_TRUE(now.red == before - 1 || now.red == 99 || now.red == 254) << before;
    ASSERT_TRUE(now.green == now.red && now.blue == now.red);
  }
  EXPECT_TRUE(Same(f.Background(), 50, 50, 50));
  EXPECT_GE(frames, 204);
}

TEST(Weather, FireRainBurnsAndShakesTheView) {
  WeatherFixture f;
  f.Weather("firerain");
  bool shook = false;
  for (int k = 0; k < 400 && !shook; ++k) {
    f.Frame();
    shook = f.game.sim.camera.shake == 20;
  }
  EXPECT_TRUE(shook);
  ASSERT_GT(f.list.Count(), 0);
  int burning = 0;
  for (const Buff& buff : f.fx.buffs) {
    ASSERT_EQ(buff.target.owner, PositionOwner::kWeatherParticle);
    EXPECT_EQ(buff.name, "fire");
    EXPECT_EQ(buff.duration, -1);
    EXPECT_EQ(f.list[buff.target.slot].name, "firerain");
    ++burning;
  }
  EXPECT_EQ(burning, f.list.Count());
}

TEST(Weather, RemovingAFireRainParticleTakesItsFireAlongAndItsSlotCannotBeMistaken) {
  WeatherFixture f;
  f.Weather("firerain");
  for (int k = 0; k < 200 && f.list.Count() == 0; ++k) f.Frame();
  ASSERT_GT(f.list.Count(), 0) << "no fire rain in 200 frames";
  const int32_t slot = f.list.First();
  const PositionHandle fire = f.fx.buffs[0].target;
  ASSERT_EQ(fire.slot, slot);
  const size_t buffs = f.fx.buffs.Size();
  RemoveWeatherParticle(f.fx, f.game.sim.world, f.game.sim.camera.mouseWorld, slot);
  EXPECT_EQ(f.fx.buffs.Size(), buffs - 1);
  for (const Buff& buff : f.fx.buffs) EXPECT_NE(buff.target.slot, slot);
  // The freed slot is the next one filled; the old handle does not lead to the newcomer.
  EXPECT_EQ(SpawnWeatherParticle(f.Ctx(), 500, 500), slot);
  EXPECT_FALSE(ResolvePosition(f.Sources(), fire).has_value());
}

TEST(Weather, AParticleThatLeavesTheAreaGoesWithItsTrailAndTrailsOfGoneAnchorsGoToo) {
  WeatherFixture f;
  f.Weather("rain");
  f.Frame();
  f.game.sim.weather.spawn.vy = 0.0;
  f.game.sim.weather.spawn.ay = 0.0;
  const int32_t leaving =
      SpawnWeatherParticle(f.Ctx(), 1370, 500);  // 1 + 0.05 a frame to the right
  const int32_t staying = SpawnWeatherParticle(f.Ctx(), 600, 500);
  ASSERT_NE(leaving, 0);
  ASSERT_NE(staying, 0);
  // A trail of a rock that is already gone.
  CreateTrail(f.fx.trails, {{PositionOwner::kEffectParticle, 7, 99}, {0.0, 0.0}}, 10, 2, 3);
  f.Weather("none");
  for (int k = 0; k < 12; ++k) f.Frame();
  EXPECT_FALSE(f.list.Live(leaving));
  EXPECT_TRUE(f.list.Live(staying));
  for (const Trail& trail : f.fx.trails) {
    EXPECT_NE(trail.anchor.owner, PositionOwner::kEffectParticle);
    EXPECT_NE(trail.anchor.slot, leaving);
  }
  f.ExpectFollowersSound();
}

TEST(Weather, CountingTakesOnlyParticlesStrictlyInside) {
  WeatherFixture f;
  f.Weather("none");
  for (const auto& [x, y] : {std::pair{10, 10}, {0, 10}, {20, 10}, {10, 0}, {19, 19}}) {
    SpawnWeatherParticle(f.Ctx(), x, y);
  }
  EXPECT_EQ(CountWeatherParticles(f.fx, 0, 0, 20, 20), 2);
  EXPECT_EQ(CountWeatherParticles(f.fx, 0, 0, 0, 0), 0);
}

TEST(Weather, AFullListRefusesNewParticles) {
  WeatherFixture f;
  f.Weather("none");
  for (int32_t k = 0; k < kMaxWeatherParticles; ++k) {
    ASSERT_NE(SpawnWeatherParticle(f.Ctx(), 100, 100), 0);
  }
  EXPECT_EQ(SpawnWeatherParticle(f.Ctx(), 100, 100), 0);
  EXPECT_EQ(SpawnSplashDrop(f.fx, 100, 100, 0, 0, {}, 30), 0);
  EXPECT_EQ(f.list.Count(), kMaxWeatherParticles);
}

// The trail list has room for a trail on every weather particle: a full list of rain has all its
// trails.
TEST(Weather, EveryWeatherParticleCanCarryItsTrail) {
  WeatherFixture f;
  f.Weather("rain");
  f.Frame();
  f.Weather("none");
  f.fx.trails.Clear();
  const int32_t before = f.list.Count();
  for (int32_t k = before; k < kMaxWeatherParticles; ++k) {
    ASSERT_NE(SpawnWeatherParticle(f.Ctx(), 100, 100), 0);
  }
  EXPECT_EQ(f.fx.trails.Size(), static_cast<size_t>(kMaxWeatherParticles - before));
  EXPECT_GE(kMaxTrails, static_cast<size_t>(kMaxWeatherParticles));
}

// Two players kept in view far apart zoom the view out almost to a point: the spawn area divides
// by 1 - zoom and wants some 10^16 particles per band. The refill tries only as many as the list
// has free slots (before, one such frame took minutes), and a full list tries none.
TEST(Weather, AViewZoomedOutAlmostToAPointFillsTheListOnceAndNoMore) {
  WeatherFixture f;
  f.Weather("storm");
  const double zoom = 1.0 - 0x1p-52;
  f.Frame(zoom);
  EXPECT_EQ(f.list.Count(), kMaxWeatherParticles);
  f.Frames(3, zoom);
  EXPECT_LE(f.list.Count(), kMaxWeatherParticles);
  EXPECT_EQ(f.SlotsEverUsed(), kMaxWeatherParticles);
  f.ExpectFollowersSound();
}

// Water below y = 500 (its normal points up); one particle of a box stands in for a wet particle.
struct SplashFixture : WeatherFixture {
  WaterSpace* water = nullptr;
  Particle* particle = nullptr;

  SplashFixture() {
    water = CreateWaterSpace(game.sim.world, 0, 500, 1.0f, 0.0f, 0.1f);
    water->type = "blue";
    particle = Box("box", 90, 490, 110, 510).P(1);
  }
  void Wet(Vec2 oldp, Vec2 p) {
    particle->oldp = oldp;
    particle->p = p;
    game.sim.world.wetParticles = {{particle, water}};
    UpdateWorldEffects(game.sim.world, game.sim.camera, fx, game.sim.world.random);
  }
};

TEST(Weather, AFastEntryIntoWaterThrowsOneDropOfTheWatersColourWithATrail) {
  const struct {
    Vec2 oldp, p;
    int drops;
  } cases[] = {{{100, 498}, {100, 510}, 1},   // from the air, 12 a frame
               {{100, 497}, {100, 501}, 0},   // from the air, only 4 a frame
               {{100, 505}, {100, 520}, 0}};  // already in the water
  for (const auto& c : cases) {
    SCOPED_TRACE(c.oldp.y);
    SplashFixture f;
    f.Wet(c.oldp, c.p);
    ASSERT_EQ(f.list.Count(), c.drops);
    if (c.drops == 0) continue;
    const WeatherParticle& drop = f.list[f.list.First()];
    EXPECT_EQ(drop.name, "drop");
    EXPECT_EQ(drop.x, 100.0);
    EXPECT_EQ(drop.y, c.p.y - 2.0);
    EXPECT_EQ(drop.ay, 0.5);
    EXPECT_EQ(drop.scale, 0.25);
    EXPECT_EQ(drop.image, 30);  // blue
    EXPECT_GE(drop.vy, -10.0);
    EXPECT_LE(drop.vy, 0.0);
    ASSERT_EQ(f.fx.trails.Size(), 1u);
    EXPECT_EQ(f.fx.trails[0].pointCount, 15);
    EXPECT_EQ(f.fx.trails[0].width, 4);
    EXPECT_EQ(f.fx.trails[0].image, 30);
  }
}

TEST(Weather, ADropEndsMoreThan30UnitsInsideTheWater) {
  SplashFixture f;
  f.Weather("none");
  const int32_t deep = SpawnSplashDrop(f.fx, 200, 531, 0, 0, {}, 30);
  const int32_t shallow = SpawnSplashDrop(f.fx, 300, 529, 0, 0, {}, 30);
  f.Frame();
  EXPECT_FALSE(f.list.Live(deep));
  EXPECT_TRUE(f.list.Live(shallow));
  ASSERT_EQ(f.fx.trails.Size(), 1u);
  EXPECT_EQ(f.fx.trails[0].anchor.slot, shallow);
}

// Particles come and go every frame while trails and buffs follow them: over storms and snow
// storms seen at changing zoom, through a level load that empties the trails and buffs, every
// follower must keep finding its particle (the sanitisers watch the memory).
TEST(Weather, FollowersStaySoundOverLongStormsWithZoomChanges) {
  WeatherFixture f;
  const char* kinds[] = {"storm", "snowstorm", "firerain", "storm", "snowstorm", "rain"};
  int frame = 0;
  for (const char* kind : kinds) {
    f.Weather(kind);
    for (int k = 0; k < 1000; ++k, ++frame) {
      const double zoom = (frame / 250) % 2 == 0 ? 0.8 * (frame % 250) / 250.0 : -0.5;
      f.game.sim.camera.cameraPos = {static_cast<double>(frame % 700), 0.0};
      f.Update();
      UpdateWeather(f.Ctx(), zoom, frame % 700, 0);
      if (frame == 3500) {
        f.fx.buffs.Clear();
        f.fx.trails.Clear();
      }
    }
    f.ExpectFollowersSound();
    int32_t walked = 0;
    for (int32_t slot = f.list.First(); slot != 0; slot = f.list.Next(slot)) ++walked;
    EXPECT_EQ(walked, f.list.Count());
  }
  EXPECT_GT(f.list.Count(), 0);
  EXPECT_LT(f.list.Count(), kMaxWeatherParticles);
}

}  // namespace
}  // namespace tandem

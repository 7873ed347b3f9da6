// Where the gameplay raises its sounds: the players' actions, impacts by material, buffs and
// weather; and where it raises none.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gameplay/buffs.h"
#include "gameplay/effect_sounds.h"
#include "gameplay/impact_sounds.h"
#include "gameplay/player_fixture.h"
#include "gameplay/world_effects.h"
#include "gui/menu_fixture.h"

namespace tandem {
namespace {

// Sounds pile up in the world until they are cleared, so Step empties the list before its frame
// and Heard then counts that one frame only. It is a plain struct and not a test class, which lets
// a test build a fresh level for each of its cases.
struct PlayerSounds : testing::PlayerFixture {
  int Heard(SoundKind kind) const { return game.sim.world.sounds.CountOf(kind); }
  void Step(std::initializer_list<int> held, std::initializer_list<int> released = {}) {
    game.sim.world.sounds.Clear();
    Frame(held, released);
  }
};

TEST(PlayerActionSounds, EachActionIsHeardWhenItHappensAndNotWhileItLasts) {
  struct Case {
    const char* name;
    std::function<void(PlayerSounds&)> before;  // frames that lead up to the one heard
    std::function<void(PlayerSounds&)> frame;
    SoundKind kind;
    int count;
  };
  const auto none = [](PlayerSounds&) {};
  // The jump rows are heard in the very first frame after loading, before any physics step has
  // made a contact. The sound therefore follows the accepted key press and not the impulse, and a
  // held key stays silent because the press was already used. Letting go likewise sounds only if
  // something was grabbed.
  const std::vector<Case> cases = {
      {"jump pressed", none, [](PlayerSounds& f) { f.Step({testing::kUp}); }, SoundKind::kJump, 1},
      {"jump held", [](PlayerSounds& f) { f.Step({testing::kUp}); },
       [](PlayerSounds& f) { f.Step({testing::kUp}); }, SoundKind::kJump, 0},
      {"player 2 jumps", none, [](PlayerSounds& f) { f.Step({testing::kW}); }, SoundKind::kJump, 1},
      {"slide pressed", none, [](PlayerSounds& f) { f.Step({testing::kDown}); }, SoundKind::kSlide,
       1},
      {"slide held", [](PlayerSounds& f) { f.Step({testing::kDown}); },
       [](PlayerSounds& f) { f.Step({testing::kDown}); }, SoundKind::kSlide, 0},
      {"shock charging", none, [](PlayerSounds& f) { f.Step({testing::kRShift}); },
       SoundKind::kShockCharge, 1},
      {"shock released", [](PlayerSounds& f) { f.Step({testing::kRShift}); },
       [](PlayerSounds& f) { f.Step({}, {testing::kRShift}); }, SoundKind::kShockRelease, 1},
      {"grab near the box", none, [](PlayerSounds& f) { f.Step({testing::kRCtrl}); },
       SoundKind::kGrab, 1},
      {"grab held", [](PlayerSounds& f) { f.Step({testing::kRCtrl}); },
       [](PlayerSounds& f) { f.Step({testing::kRCtrl}); }, SoundKind::kGrab, 0},
      {"let go", [](PlayerSounds& f) { f.Step({testing::kRCtrl}); },
       [](PlayerSounds& f) { f.Step({}, {testing::kRCtrl}); }, SoundKind::kLetGo, 1},
      {"let go of nothing", none, [](PlayerSounds& f) { f.Step({}, {testing::kRCtrl}); },
       SoundKind::kLetGo, 0},
      {"standing still: no jump", none, [](PlayerSounds& f) { f.Step({}); }, SoundKind::kJump, 0},
      {"standing still: no shock", none, [](PlayerSounds& f) { f.Step({}); },
       SoundKind::kShockCharge, 0},
  };
  for (const Case& c : cases) {
    // A new level for each row keeps latches, grabs and shock charge from leaking into the next
    // one.
    PlayerSounds f;
    ASSERT_TRUE(f.Start()) << c.name;
    c.before(f);
    c.frame(f);
    EXPECT_EQ(f.Heard(c.kind), c.count) << c.name;
  }
}

TEST(PlayerActionSounds, AJumpIsHeardAtThePlayersBodyAndNamesIt) {
  PlayerSounds f;
  ASSERT_TRUE(f.Start());
  f.Step({testing::kW});
  ASSERT_EQ(f.Heard(SoundKind::kJump), 1);
  // Events are numbered from 0, unlike the world's particles and constraints, which start at 1.
  const SoundEvent& jump = f.game.sim.world.sounds[0];
  // The source is the entity's id from the level, 3 for player 2, and not the player's index.
  EXPECT_EQ(jump.source, f.Body(1).id);
  EXPECT_FALSE(jump.screen);
  // Player 2's box spans x 600 to 650, so its centre is at 625; the tolerance allows for a little
  // movement within the frame.
  EXPECT_NEAR(jump.pos.x, 625.0, 10.0);
}

// A mass of 0 outweighs the type: a "box" is wood at mass 1 but rock at mass 0. A body without a
// type is judged by its number of points, where 16 make a wheel and 4 make wood.
TEST(ImpactSounds, MaterialFollowsTheBodysType) {
  struct Case {
    const char* type;
    float mass;
    int points;
    SoundKind kind;
  } cases[] = {
      {"box", 1.0f, 4, SoundKind::kImpactWood},
      {"box2", 1.0f, 4, SoundKind::kImpactWood},
      {"player", 1.0f, 4, SoundKind::kImpactPlayer},
      {"player2", 1.0f, 4, SoundKind::kImpactPlayer},
      {"barrel", 1.0f, 4, SoundKind::kImpactMetal},
      {"latern", 0.5f, 4, SoundKind::kImpactMetal},
      {"poisonbox", 1.0f, 4, SoundKind::kImpactMetal},
      {"bigwheel", 1.0f, 16, SoundKind::kImpactWheel},
      {"", 1.0f, 16, SoundKind::kImpactWheel},
      {"", 1.0f, 4, SoundKind::kImpactWood},
      {"stone", 1.0f, 4, SoundKind::kImpactRock},
      {"wall", 0.0f, 4, SoundKind::kImpactRock},
      {"box", 0.0f, 4, SoundKind::kImpactRock},  // a body that never moves
  };
  for (const Case& c : cases) {
    Entity body;
    body.type = c.type;
    body.m = c.mass;
    body.particleCount = c.points;
    EXPECT_EQ(ImpactMaterial(body), c.kind) << "'" << c.type << "' " << c.points;
  }
}

// A box dropped from y = 500 onto the floor at y = 900 beside the two players.
TEST(ImpactSounds, AFallingBoxIsHeardWhenItLandsAndNotWhileItFallsOrRests) {
  PlayerSounds f;
  // The box spans x 300 to 350, clear of both players, and its lower edge starts at 550, so it
  // falls 350 units before it meets the floor.
  const std::string level = testing::BoxLines("player", 2, 1, 1, 100, 850) +
                            testing::BoxLines("player2", 3, 5, 7, 600, 850) +
                            testing::BoxLines("box", 4, 9, 13, 300, 500) +
                            "HalfSpace(0,900,1.000000,0.000000,grass)\r\n";
  ASSERT_TRUE(f.Start(level));
  int landed = -1;
  // The loop ends in the frame of the first impact, which leaves that frame's sounds in the list
  // for the checks below.
  for (int frame = 0; frame < 120 && landed < 0; ++frame) {
    f.Step({});
    // This has to follow Step, which clears the list first and whose physics makes the contacts
    // that an impact is heard from.
    UpdateWorldEffects(f.game.sim.world, f.game.sim.camera, f.game.sim.effectState,
                       f.game.sim.world.random);
    if (f.Heard(SoundKind::kImpactWood) > 0) landed = frame;
  }
  // The check also catches a box that was never heard, since landed is then still -1.
  ASSERT_GT(landed, 5) << "heard before it could have landed";
  const Entity& box = f.EntityWithId(4);
  // Y grows downwards, so max.y is the lower edge, here within 20 units of the floor at 900.
  EXPECT_GT(box.max.y, 880.0);
  const SoundEvent& impact = f.game.sim.world.sounds[0];
  EXPECT_EQ(impact.source, 4);
  EXPECT_GT(impact.strength, kImpactSoundThreshold);
  // The box may still bounce after its first impact, so these frames let it settle and nothing is
  // checked in them.
  for (int frame = 0; frame < 240; ++frame) f.Step({});
  for (int frame = 0; frame < 30; ++frame) {
    f.Step({});
    HearImpacts(f.game.sim.world);
    ASSERT_EQ(f.Heard(SoundKind::kImpactWood), 0) << "a resting box rattles at " << frame;
    ASSERT_EQ(f.Heard(SoundKind::kImpactPlayer), 0) << "a resting player rattles at " << frame;
  }
}

// These tests need no level: buffs are added to a bare state and heard into a list of their own.
// The random numbers start from a fixed seed, so each run repeats the last.
struct BuffSounds : ::testing::Test {
  EffectState state;
  Random random{1};
  Vec2 mouse{40.0, 50.0};
  SoundEvents sounds;
  int Heard(SoundKind kind) const { return sounds.CountOf(kind); }
};

TEST_F(BuffSounds, OneShotsAreHeardOnceAndFireForAsLongAsItBurns) {
  World world;
  Camera camera;
  // The explosion is added first because the test later expects the first sound in the list to lie
  // at its x of 10.
  AddExplosionBuff(state, random, 10, 20, 0);
  AddLightningBuff(state.buffs, 300, 40);
  AddFireBuff(state.buffs, random, FollowMouse(mouse), 3);
  AddDustBuff(state.buffs, random, FollowMouse(mouse), 3);
  AddBlinkBuff(state.buffs, random, FollowMouse(mouse), 3);
  // Three of the buffs make four sounds, because the lightning is heard both as a strike and as
  // thunder.
  HearBuffs(state.buffs, sounds);
  EXPECT_EQ(Heard(SoundKind::kExplosion), 1);
  EXPECT_EQ(Heard(SoundKind::kLightning), 1);
  EXPECT_EQ(Heard(SoundKind::kThunder), 1);
  EXPECT_EQ(Heard(SoundKind::kFire), 1);
  EXPECT_EQ(sounds.Count(), 4);  // dust and blink are quiet
  EXPECT_EQ(sounds[0].pos.x, 10.0);
  int burning = 0;
  for (int frame = 0; frame < 6; ++frame) {
    // Updating before listening means the first pass already hears the fire's second frame. Six
    // passes outlast its three frames, so the total also shows that it falls silent at the end.
    UpdateBuffs(state, world, camera, random);
    sounds.Clear();
    HearBuffs(state.buffs, sounds);
    EXPECT_EQ(Heard(SoundKind::kExplosion), 0) << frame;
    EXPECT_EQ(Heard(SoundKind::kLightning), 0) << frame;
    burning += Heard(SoundKind::kFire);
  }
  EXPECT_EQ(burning, 2);  // the fire of three frames was heard in the first and these two
}

TEST_F(BuffSounds, ManyFiresKeepToTheKindsFewVoices) {
  // The number of fires has to stay above kMaxSoundsPerKind, otherwise the limit would not be
  // reached and the count would differ from it.
  for (int k = 0; k < 200; ++k) AddFireBuff(state.buffs, random, FollowMouse(mouse), -1);
  HearBuffs(state.buffs, sounds);
  EXPECT_EQ(Heard(SoundKind::kFire), kMaxSoundsPerKind);
}

TEST(WeatherSounds, EachWeatherHasItsAmbienceAndCalmOnesNone) {
  struct Case {
    const char* weather;
    int kind;  // -1: none
  } cases[] = {{"rain", static_cast<int>(SoundKind::kRain)},
               {"storm", static_cast<int>(SoundKind::kStorm)},
               {"snowstorm", static_cast<int>(SoundKind::kSnowStorm)},
               {"firerain", static_cast<int>(SoundKind::kFireRain)},
               {"bubble", static_cast<int>(SoundKind::kBubbles)},
               {"snow", -1},
               {"", -1},
               {"hail", -1}};
  // A weather name without an ambience, even an unknown one like "hail", gives an empty list and
  // no error. Such rows end early, because there is no first event to look at.
  for (const Case& c : cases) {
    SoundEvents sounds;
    HearWeather(c.weather, sounds);
    if (c.kind < 0) {
      EXPECT_EQ(sounds.Count(), 0) << c.weather;
      continue;
    }
    ASSERT_EQ(sounds.Count(), 1) << c.weather;
    EXPECT_EQ(static_cast<int>(sounds[0].kind), c.kind) << c.weather;
    // Weather has no place in the world, so its sound belongs to the screen, unlike a jump, which
    // is heard at a body.
    EXPECT_TRUE(sounds[0].screen) << c.weather;
  }
}

TEST(MenuSounds, AClickedMenuBoxIsHeardAndOneThatDoesNothingIsNot) {
  struct Case {
    const char* name;
    int x, y;
    int clicks;
    int opened;  // windows the click opened
  } cases[] = {{"start", 300, 150, 1, 1},
               {"settings", 450, 450, 1, 1},
               {"editor", 900, 200, 1, 0},
               {"credits", 1150, 40, 0, 0}};  // a box that does nothing makes no click
  // The click sound and the opened window are counted apart: the editor box clicks without opening
  // a window, while the credits box does neither.
  for (const Case& c : cases) {
    MenuFixture f;
    BuildMenuScene(FrontendOf(f.game));
    // Clearing after the scene is built leaves only what the click itself raises.
    f.game.sim.world.sounds.Clear();
    f.Click(c.x, c.y);
    EXPECT_EQ(f.game.sim.world.sounds.CountOf(SoundKind::kMenuClick), c.clicks) << c.name;
    EXPECT_EQ(f.game.sim.gui.windowsOpened, c.opened) << c.name;
  }
}

}  // namespace
}  // namespace tandem

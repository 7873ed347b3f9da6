// The presentation's side of the sounds: which events become requests, how loud and where, the
// caps and gaps, the volumes and the mute key, and the frame's sound step in the passes.
#include "shell/sound_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "gameplay/buffs.h"
#include "gameplay/camera.h"
#include "gui/window.h"
#include "level/level_test_support.h"
#include "platform/key_codes.h"
#include "script/script_fixture.h"
#include "shell/contexts.h"
#include "shell/frame_loop.h"
#include "shell/level_finish.h"
#include "shell/state_dump.h"
#include "support/read_dump.h"

namespace tandem {
namespace {

// An 800 x 600 screen looking at the world's origin without zoom: world and screen agree.
struct Mixing : ::testing::Test {
  SoundMixer mixer;
  SoundEvents events;
  Camera camera;
  Settings settings;
  // The fixed seed makes the volume spread and the choice of variant the same in every run.
  Random random{7};

  void SetUp() override {
    camera.screenWidth = 800.0;
    camera.screenHeight = 600.0;
  }
  // One frame: the events raised, mixed, and emptied for the next.
  std::vector<SoundRequest> Mix() {
    MixSounds(mixer, events, camera, settings, random);
    events.Clear();
    // Only the first requestCount entries belong to this frame. They are copied out, so a test can
    // keep them while the mixer is used again.
    return {mixer.requests.begin(), mixer.requests.begin() + mixer.requestCount};
  }
  std::vector<SoundRequest> MixOne(SoundKind kind, Vec2 at, float strength) {
    events.Raise(kind, at, strength);
    return Mix();
  }
};

// Pan runs in a straight line from -80 at the left edge to 80 at the right: x = 600 is half of the
// way from the centre, so 40. Beyond the edge it stays at 80. Full volume is 80, give or take 8;
// 200 px outside it is 80 * 0.5 * 0.75 = 30, give or take 3.
TEST_F(Mixing, PanFollowsTheScreenAndOffScreenIsFainterThenSilent) {
  struct Case {
    const char* name;
    double x, y;
    int pan;
    int minVolume, maxVolume;
  } cases[] = {
      {"centre", 400, 300, 0, 72, 88},  // 0.8 of full, within the 10% spread
      {"left edge", 0, 300, -80, 72, 88},
      {"right edge", 800, 300, 80, 72, 88},
      {"halfway right", 600, 300, 40, 72, 88},
      {"above the screen", 400, -200, 0, 27, 33},  // 200 px out: half, less a quarter
      {"right of it", 1000, 300, 80, 27, 33},
      {"a screen away", 1700, 300, 0, 0, 0},
      {"beyond reach", 1e12, 300, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Every case plays the same kind, so each needs a mixer with no earlier start in it; the gap
    // or the voice cap could otherwise silence the case.
    SoundMixer fresh;
    mixer = fresh;
    const std::vector<SoundRequest> heard = MixOne(SoundKind::kImpactWood, {c.x, c.y}, 400.0f);
    // A silent case must give no request at all, not a request at volume 0.
    if (c.maxVolume == 0) {
      EXPECT_TRUE(heard.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(heard.size(), 1u) << c.name;
    EXPECT_EQ(heard[0].pan, c.pan) << c.name;
    EXPECT_GE(heard[0].volume, c.minVolume) << c.name;
    EXPECT_LE(heard[0].volume, c.maxVolume) << c.name;
  }
}

TEST_F(Mixing, TheCameraAndZoomMoveWhereASoundIsHeard) {
  // The view now spans x = 1000 to 1800, so a sound at x = 1000 is on its left edge.
  camera.cameraPos = {1000.0, 0.0};
  std::vector<SoundRequest> heard = MixOne(SoundKind::kJump, {1000.0, 300.0}, 1.0f);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].pan, -80);
  // Zoomed out to half size about the view's centre (1400, 300): x = 1800 shows at 3/4 width.
  camera.zoom = 0.5;
  // A different kind from the jump above, because both go through one mixer and the jump has only
  // just started.
  heard = MixOne(SoundKind::kGrab, {1800.0, 300.0}, 1.0f);
  ASSERT_EQ(heard.size(), 1u);
  // (1800 - 1400) * 0.5 + 400 = 600 on the screen, halfway from the centre to the right edge: half
  // of 80.
  EXPECT_EQ(heard[0].pan, 40);
}

// The strengths fit a square root that is full at 400: 100 gives sqrt(100 / 400) = 0.5, so 40
// instead of 80, with the 10% spread 36 to 44. By the same curve 0.01 comes to about 0.4, less
// than one step of volume. The two volume settings then scale the result as percentages.
TEST_F(Mixing, VolumeFollowsStrengthAndTheVolumeSettings) {
  struct Case {
    const char* name;
    float strength;
    int effects, master;
    bool muted;
    int minVolume, maxVolume;
  } cases[] = {
      {"full", 400.0f, 100, 100, false, 72, 88},
      {"a quarter as hard is half as loud", 100.0f, 100, 100, false, 36, 44},
      {"harder than full stays full", 4000.0f, 100, 100, false, 72, 88},
      {"effects at half", 400.0f, 50, 100, false, 36, 44},
      {"master at half", 400.0f, 100, 50, false, 36, 44},
      {"effects at 0", 400.0f, 0, 100, false, 0, 0},
      {"master at 0", 400.0f, 100, 0, false, 0, 0},
      {"muted", 400.0f, 100, 100, true, 0, 0},
      {"too faint to play", 0.01f, 100, 100, false, 0, 0},
  };
  for (const Case& c : cases) {
    SoundMixer fresh;
    mixer = fresh;
    // The settings outlive a case, so each one sets all three values and takes nothing over from
    // the case before.
    settings.effectsVolume = c.effects;
    settings.masterVolume = c.master;
    settings.muted = c.muted;
    const std::vector<SoundRequest> heard = MixOne(SoundKind::kImpactWood, {400, 300}, c.strength);
    if (c.maxVolume == 0) {
      EXPECT_TRUE(heard.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(heard.size(), 1u) << c.name;
    EXPECT_GE(heard[0].volume, c.minVolume) << c.name;
    EXPECT_LE(heard[0].volume, c.maxVolume) << c.name;
  }
  settings = Settings{};
  settings.soundVolume = 80;
  settings.masterVolume = 50;
  // 80 * 50 / 100 = 40. The music has its own volume and shares the master volume and the mute
  // with the effects.
  EXPECT_EQ(MusicVolume(settings), 40);
  settings.muted = true;
  EXPECT_EQ(MusicVolume(settings), 0);
  EXPECT_EQ(EffectsVolume(settings), 0);
}

// A settling pile: five bodies hit the floor every frame for two seconds.
TEST_F(Mixing, APileKeepsToTheVoiceCapAndTheGapBetweenStarts) {
  // The gap, length and voices are read from the mixer's own table, so retuning the sound does not
  // break the test.
  const SoundMix& mix = MixOf(SoundKind::kImpactWood);
  std::vector<int64_t> starts;
  for (int frame = 1; frame <= 120; ++frame) {
    for (int body = 1; body <= 5; ++body) {
      // The bodies differ in number and place, so the pile is five sources and not one hit
      // repeated.
      events.Raise(SoundKind::kImpactWood, {100.0 * body, 300.0}, 400.0f, body);
    }
    const std::vector<SoundRequest> heard = Mix();
    ASSERT_LE(heard.size(), 1u) << frame;
    // Starts are noted in the mixer's own count of frames, because the gap is checked against that
    // count below.
    if (!heard.empty()) starts.push_back(mixer.frame);
  }
  // Without a few starts the loops below would pass with nothing to compare.
  ASSERT_GE(starts.size(), 4u);
  for (size_t k = 1; k < starts.size(); ++k) {
    EXPECT_GE(starts[k] - starts[k - 1], mix.gap) << k;
  }
  for (int64_t frame = 1; frame <= 120; ++frame) {
    // A voice that starts at s sounds in the frames s to s + length - 1. With a length of 20, a
    // start at 5 is live up to frame 24 and gone at 25.
    const int live = static_cast<int>(std::count_if(starts.begin(), starts.end(), [&](int64_t s) {
      return s <= frame && frame < s + mix.length;
    }));
    EXPECT_LE(live, mix.voices) << frame;
  }
}

TEST_F(Mixing, TheLoudestGetTheChannelsAndNeverMoreThanThereAre) {
  for (int round = 0; round < 3; ++round) {
    for (int k = 0; k < kSoundKindCount; ++k) {
      // Each kind is raised both on the screen and in the world, so a round asks for two sounds of
      // every kind at once.
      events.RaiseOnScreen(static_cast<SoundKind>(k), 1.0f);
      events.Raise(static_cast<SoundKind>(k), {400.0, 300.0}, 1000.0f, 1);
    }
    EXPECT_LE(Mix().size(), static_cast<size_t>(kEffectChannels));
  }
  SoundMixer fresh;
  mixer = fresh;
  // The tap comes first so that taking events in the order raised would fail. At strength 10 it
  // would reach only about 13, far below the 72 asked for.
  events.Raise(SoundKind::kImpactWood, {400.0, 300.0}, 10.0f, 1);
  events.Raise(SoundKind::kImpactWood, {400.0, 300.0}, 400.0f, 2);
  const std::vector<SoundRequest> heard = Mix();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_GE(heard[0].volume, 72);  // the hard hit, not the tap raised first
}

TEST_F(Mixing, VariantsChangeFromPlayToPlayAndPitchOnlyVariesWhereItMay) {
  std::map<int, int> variants;
  // No variant has the number -1, so the first play passes the comparison with the last one.
  int last = -1;
  for (int frame = 0; frame < 400; ++frame) {
    const std::vector<SoundRequest> heard = MixOne(SoundKind::kJump, {400.0, 300.0}, 1.0f);
    // A frame may hear nothing while the gap still runs; last then keeps the variant of the latest
    // jump that was really played.
    for (const SoundRequest& r : heard) {
      EXPECT_NE(r.variant, last);
      EXPECT_GE(r.variant, 0);
      EXPECT_LT(r.variant, SoundVariants(SoundKind::kJump));
      EXPECT_LE(std::abs(r.pitch), kMaxEffectPitch);
      variants[r.variant] += 1;
      last = r.variant;
    }
    // The tip is the counterexample: its pitch has to stay at 0 in every play.
    for (const SoundRequest& r : MixOne(SoundKind::kTip, {}, 1.0f)) EXPECT_EQ(r.pitch, 0);
  }
  // The map has one entry for each variant heard, so its size shows that none was left out over
  // the 400 frames.
  EXPECT_EQ(static_cast<int>(variants.size()), SoundVariants(SoundKind::kJump));
}

// The frame's sound step on a whole game.
struct FrameSounds : ::testing::Test, testing::ScriptFixture {
  // The game is given working sound before each test. The fake platform's LoadSound accepts any
  // path, so no sound files are needed.
  FrameSounds() {
    game.settings.soundAvailable = true;
    LoadSoundEffects(game.platform, game.sound);
  }
  std::vector<std::string> Played() {
    std::vector<std::string> kinds;
    for (const auto& e : platform.effects) {
      // Each kind owns a block of kMaxSoundVariants sound numbers, and the division drops the
      // variant. With blocks of 4, the ninth number after the first is 9 / 4 = kind 2, variant 1.
      const int kind = (e.sound - kFirstEffectSound) / kMaxSoundVariants;
      kinds.push_back(SoundKindName(static_cast<SoundKind>(kind)));
    }
    // Emptied so that the next call returns only what was played after this one.
    platform.effects.clear();
    return kinds;
  }
  using Kinds = std::vector<std::string>;
};

TEST_F(FrameSounds, NothingIsAskedForWhileTheFrameIsResimulated) {
  game.sim.world.sounds.Raise(SoundKind::kExplosion, {600.0, 500.0}, 1.0f);
  CreateWindow(game.sim.gui, 10, 10, 100, 100, "info");
  game.sim.resimulating = true;
  PlayFrameSounds(game);
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(game.sound.requestCount, 0);
  // The window opened while re-simulating is not heard later either.
  game.sim.resimulating = false;
  // The explosion is taken out, so the only thing that could still be heard is the window opened
  // above.
  game.sim.world.sounds.Clear();
  PlayFrameSounds(game);
  EXPECT_TRUE(Played().empty());
  // The same explosion is heard in a normal frame, which shows that the silence above came from
  // the flag.
  game.sim.world.sounds.Raise(SoundKind::kExplosion, {600.0, 500.0}, 1.0f);
  PlayFrameSounds(game);
  EXPECT_EQ(Played(), Kinds{"explosion"});
}

TEST_F(FrameSounds, WindowsTipsAndAFinishedLevelAreHeardOnScreen) {
  CreateWindow(game.sim.gui, 10, 10, 100, 100, "info");
  PlayFrameSounds(game);
  EXPECT_EQ(Played(), Kinds{"window_open"});
  GuiContext gui = GuiOf(game);
  CloseWindow(gui, game.sim.gui.windows.front());
  // PlayFrameSounds leaves the events in the table, so the test empties it between frames by hand;
  // the opening would otherwise be there for the next mix too.
  game.sim.world.sounds.Clear();
  PlayFrameSounds(game);
  EXPECT_EQ(Played(), Kinds{"window_close"});
  game.sim.world.sounds.Clear();
  PlayFrameSounds(game);  // nothing new: nothing heard
  EXPECT_TRUE(Played().empty());

  game.sim.world.sounds.Clear();
  Act("createtip(hello,100,255,255,255)");
  ASSERT_EQ(game.sim.world.sounds.Count(), 1);
  EXPECT_EQ(game.sim.world.sounds[0].kind, SoundKind::kTip);
  Act("createcommandcallback(a message,100,255,255,255)");  // a message is not a tip
  // The count is still 1 from the tip, so the message added no event.
  EXPECT_EQ(game.sim.world.sounds.Count(), 1);

  game.sim.world.sounds.Clear();
  game.sim.progress.levelPath = "levels\\world_1.lvl";
  FinishLevel(game, "levels\\world_2.lvl");
  ASSERT_EQ(game.sim.world.sounds.Count(), 1);
  EXPECT_EQ(game.sim.world.sounds[0].kind, SoundKind::kLevelFinished);
  // An event raised on the screen has no place in the world, which is why its pan below is 0.
  EXPECT_TRUE(game.sim.world.sounds[0].screen);
  PlayFrameSounds(game);
  ASSERT_EQ(platform.effects.size(), 1u);
  EXPECT_EQ(platform.effects[0].pan, 0);
}

TEST_F(FrameSounds, TheMuteKeySilencesEverythingAndIsKeptInSettings) {
  WriteFile("settings.ini", "ScreenSolution(1024,768)\r\nWindowed(1)\r\n");
  platform.releasedKeys = {kKeyF8};
  PlayFrameSounds(game);
  // The fake platform keeps a key released until the test clears it. Left in, F8 would switch the
  // mute back off in the next call.
  platform.releasedKeys.clear();
  EXPECT_TRUE(game.settings.muted);
  EXPECT_EQ(platform.soundVolume[0], 0);
  EXPECT_NE(dir.Read("settings.ini").find("Muted(1)"), std::string::npos);
  game.sim.world.sounds.Raise(SoundKind::kExplosion, {600.0, 500.0}, 1.0f);
  PlayFrameSounds(game);
  EXPECT_TRUE(Played().empty());
  platform.releasedKeys = {kKeyF8};
  PlayFrameSounds(game);
  EXPECT_FALSE(game.settings.muted);
  EXPECT_EQ(platform.soundVolume[0], 100);
  // Without the mute the line is left out of the file altogether, not written with a 0.
  EXPECT_EQ(dir.Read("settings.ini").find("Muted"), std::string::npos);
}

TEST_F(FrameSounds, ALevelPassHearsItsExplosionAndTheDumpListsTheRequest) {
  ASSERT_TRUE(LoadText(Players() + "HalfSpace(0,900,1.000000,0.000000,grass)\r\n"));
  game.sim.weather.choice.weatherName = "";
  AddExplosionBuff(game.sim.effectState, game.sim.world.random, 300, 500, 0);
  // The steps run in order, and one that returns false ends the pass.
  for (const PassStep& step : LevelPass()) {
    if (!step.run(game)) break;
  }
  const Kinds played = Played();
  // Other sounds may be played in a whole pass, so the explosion is searched for and not compared
  // with the full list.
  EXPECT_NE(std::find(played.begin(), played.end(), "explosion"), played.end());
  const DumpJson dump = support::ParseDump(StateDumpText(game));
  ASSERT_FALSE(dump["sounds"]["requests"].empty());
  // The events must still be in the table once the pass is over, or the dump would have nothing to
  // list.
  ASSERT_FALSE(dump["sounds"]["events"].empty());
  EXPECT_EQ(dump["sounds"]["requests"][0]["kind"], "explosion");
  EXPECT_TRUE(dump["sounds"]["requests"][0]["variant"].is_number());
  EXPECT_EQ(dump["sounds"]["events"][0]["kind"], "explosion");
  // The next pass starts with an empty table and hears the explosion no more.
  for (const PassStep& step : LevelPass()) {
    if (!step.run(game)) break;
  }
  EXPECT_EQ(game.sim.world.sounds.CountOf(SoundKind::kExplosion), 0);
}

}  // namespace
}  // namespace tandem

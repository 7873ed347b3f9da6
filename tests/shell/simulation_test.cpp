#include "shell/simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gameplay/buffs.h"
#include "gameplay/player_fixture.h"
#include "physics/construction.h"
#include "shell/frame_loop.h"
#include "shell/game.h"
#include "shell/simulation_hash.h"
#include "shell/start_play.h"
#include "support/build_paths.h"
#include "support/fake_platform.h"

namespace tandem {
namespace {

constexpr int kP1Right = 205, kP1Left = 203, kP1Jump = 200, kP1Shock = 54, kP1Grab = 157;
constexpr int kP2Left = 30, kP2Right = 32, kP2Jump = 17, kP2Shock = 16;
constexpr int kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63;

// The keys held in a frame of a scripted play: both players steer, jump, shock and grab, so that
// bodies are pushed, buffs are added, sparks fly and the shock lightning is drawn.
std::set<int> PlayKeys(int frame) {
  std::set<int> keys;
  if (frame < 0) return keys;
  const int phase = frame % 120;
  keys.insert(phase < 60 ? kP1Right : kP1Left);
  if (phase % 40 < 6) keys.insert(kP1Jump);
  if (phase >= 20 && phase < 50) keys.insert(kP1Shock);
  if (phase >= 70 && phase < 90) keys.insert(kP1Grab);
  keys.insert(frame % 90 < 45 ? kP2Left : kP2Right);
  if (frame % 50 < 4) keys.insert(kP2Jump);
  if (frame % 70 >= 30 && frame % 70 < 45) keys.insert(kP2Shock);
  return keys;
}

// How a run differs from plain play in what it shows, never in what it simulates.
struct Presentation {
  const char* name;
  bool toggleDisplayKeys;  // F1-F5 are tapped every few frames
  bool draw;               // the RenderFrame step runs
};

constexpr Presentation kPlain{"drawn", false, true};

// A level with a bit of everything around the players: water, a poison box with its liquid, a
// pair of portals, a burning box that a timer blows up every 25 frames, and a storm.
std::string BusyLevel() {
  using testing::BoxLines;
  return BoxLines("player", 2, 1, 1, 100, 650) + BoxLines("player2", 3, 5, 7, 300, 650) +
         BoxLines("box", 4, 9, 13, 200, 600) + BoxLines("poisonbox", 5, 13, 19, 420, 640) +
         "HalfSpace(0,700,1.000000,0.000000,grass)\r\n"
         "HalfSpace(-200,0,0.000000,1.000000,grass)\r\n"
         "HalfSpace(900,0,0.000000,-1.000000,grass)\r\n"
         "WaterSpace(0,660,1.000000,0.000000,0.040000,0.003000,-0.030000,lightblue)\r\n"
         "LiquidBox(20,4.000000,5,poison)\r\n"
         "Portal(600,550,600,690,1,0)\r\n"
         "Portal(-100,550,-100,690,2,1)\r\n"
         "NewTrigger\r\nEvent(levelstart())\r\nAction(weather(storm))\r\n"
         "Action(createtimer(1))\r\nAction(addbuff(4,fire,-1))\r\n"
         "Action(createtip(Busy,400,255,200,100))\r\n\r\n"
         "NewTrigger\r\nEvent(timer(1,25))\r\nAction(explode(4,40))\r\n"
         "Action(addbuff(2,water,30))\r\nAction(resettimer(1))\r\n\r\n";
}

// A game on the fake platform over a private copy of the shipped levels, playing the scripted
// keys through the real level pass.
class Play {
 public:
  explicit Play(const std::filesystem::path& root) : platform_(root), game_(platform_, 7) {
    InitWorldEntity(game_.sim.world);
    const std::pair<const char*, int> bindings[] = {
        {"jump", kP1Jump},   {"slide", 208},      {"left", kP1Left},     {"right", kP1Right},
        {"shock", kP1Shock}, {"grab", kP1Grab},     {"jump2", kP2Jump},   {"slide2", 31},
        {"left2", kP2Left}, {"right2", kP2Right}, {"shock2", kP2Shock}, {"grab2", 18}};
    for (const auto& [name, code] : bindings) game_.keyMap.Set(name, static_cast<int16_t>(code));
  }

  bool Start(const std::string& path) {
    game_.sim.progress.levelPath = path;
    std::string failure;
    return StartPlay(game_, failure);
  }

  // Level pass number frame, with the keys of that frame.
  void Frame(int frame, const Presentation& how = kPlain) {
    std::set<int> keys = PlayKeys(frame);
    std::set<int> before = PlayKeys(frame - 1);
    if (how.toggleDisplayKeys) {
      const int fKeys[] = {kF1, kF2, kF3, kF4, kF5};
      if (frame % 7 == 3) keys.insert(fKeys[(frame / 7) % 5]);
      if (frame % 7 == 4) before.insert(fKeys[((frame - 1) / 7) % 5]);
    }
    platform_.releasedKeys.clear();
    for (int key : before) {
      if (keys.count(key) == 0) platform_.releasedKeys.insert(key);
    }
    platform_.heldKeys = keys;
    for (const PassStep& step : LevelPass()) {
      if (!how.draw && std::string(step.name) == "RenderFrame") continue;
      if (!step.run(game_)) break;
    }
    platform_.calls.clear();
  }

  // The simulation hash after each of the frames from..to-1.
  std::vector<uint64_t> Run(int from, int to, const Presentation& how = kPlain) {
    std::vector<uint64_t> hashes;
    for (int frame = from; frame < to; ++frame) {
      Frame(frame, how);
      hashes.push_back(HashSimulation(game_.sim));
    }
    return hashes;
  }

  Game& game() { return game_; }

 private:
  support::FakePlatform platform_;
  Game game_;
};

// The shipped levels (and the busy level) in a private directory, since triggers write level.ini.
class SimulationRun : public ::testing::Test {
 protected:
  SimulationRun() {
    std::filesystem::copy(support::SourceDir() / "data", dir_.Path(),
                          std::filesystem::copy_options::recursive);
    dir_.Write("levels/busy.lvl", BusyLevel());
  }

  static std::vector<std::string> Levels() {
    std::vector<std::string> levels;
    for (const auto& entry :
         std::filesystem::directory_iterator(support::SourceDir() / "data" / "levels")) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() == ".lvl") levels.push_back("levels\\" + name);
    }
    std::sort(levels.begin(), levels.end());
    levels.push_back("levels\\busy.lvl");
    return levels;
  }

  support::TempDir dir_;
};

// True when the address lies inside [first, first + count).
template <typename Record>
bool Inside(const void* address, const Record* first, int count) {
  const auto* p = static_cast<const char*>(address);
  const auto* begin = reinterpret_cast<const char*>(first);
  return p >= begin && p < reinterpret_cast<const char*>(first + count);
}

// Every reference of a copy that names a World record points into the copy's own tables.
std::string ForeignReference(const Simulation& copy) {
  const World& w = copy.world;
  auto particle = [&](const Particle* p) {
    return p == nullptr || Inside(p, w.particles.get(), kMaxParticles + 1);
  };
  auto entity = [&](const void* e) {
    return e == nullptr || Inside(e, w.entities.get(), kMaxEntities + 1);
  };
  auto constraint = [&](const Constraint* c) {
    return c == nullptr || Inside(c, w.constraints.get(), kMaxConstraints + 1);
  };
  for (int k = 1; k <= w.particleHigh; ++k) {
    if (!entity(w.particles[k].parent)) return "particle parent";
  }
  for (int k = 1; k <= w.constraintHigh; ++k) {
    const Constraint& c = w.constraints[k];
    if (!particle(c.p1) || !particle(c.p2) || !entity(c.parent)) return "constraint";
  }
  for (int k = 0; k <= w.entityHigh; ++k) {
    for (const Particle* p : w.entities[k].particles) {
      if (!particle(p)) return "entity particle";
    }
    for (const Constraint* c : w.entities[k].constraints) {
      if (!constraint(c)) return "entity constraint";
    }
  }
  for (int k = 1; k <= w.contactHigh; ++k) {
    const Contact& c = w.contacts[k];
    if (!particle(c.edge1) || !particle(c.edge2) || !particle(c.vertex)) return "contact";
  }
  for (const Spin& s : w.spins) {
    if (!entity(s.entity)) return "spin";
  }
  for (const Player& p : copy.players) {
    if (!constraint(p.diagonal1) || !constraint(p.diagonal2) || !constraint(p.grab)) {
      return "player";
    }
  }
  for (const Light& light : copy.level.lights) {
    if (!entity(light.parent) || !entity(light.pos)) return "light";
  }
  for (const Marker& marker : copy.level.markers) {
    if (!entity(marker.entity)) return "marker";
  }
  for (const Portal& portal : w.portals) {
    bool own = portal.connected == nullptr;
    for (const Portal& other : w.portals) own = own || portal.connected == &other;
    if (!own) return "portal";
  }
  return "";
}

// Save at frame 40, run to frame 100, restore, run again: every frame of the second run hashes
// as the first did, on every shipped level.
TEST_F(SimulationRun, ARestoredSnapshotStepsExactlyAsTheOriginal) {
  constexpr int kSaveFrame = 40, kEndFrame = 100;
  for (const std::string& path : Levels()) {
    SCOPED_TRACE(path);
    auto play = std::make_unique<Play>(dir_.Path());
    ASSERT_TRUE(play->Start(path));
    play->Run(0, kSaveFrame);
    const Simulation snapshot = play->game().sim;
    EXPECT_EQ(HashSimulation(snapshot), HashSimulation(play->game().sim));
    EXPECT_EQ(ForeignReference(snapshot), "");
    const std::vector<uint64_t> first = play->Run(kSaveFrame, kEndFrame);
    EXPECT_NE(first.back(), HashSimulation(snapshot)) << "the play moves nothing";
    play->game().sim = snapshot;
    EXPECT_EQ(HashSimulation(play->game().sim), HashSimulation(snapshot));
    EXPECT_EQ(ForeignReference(play->game().sim), "");
    const std::vector<uint64_t> again = play->Run(kSaveFrame, kEndFrame);
    ASSERT_EQ(again.size(), first.size());
    for (size_t k = 0; k < first.size(); ++k) {
      ASSERT_EQ(again[k], first[k]) << "frame " << kSaveFrame + k;
    }
  }
}

// A copy taken into a second game steps exactly as the original does in the first.
TEST_F(SimulationRun, ACopyInAnotherGameStepsAsTheOriginal) {
  Play original(dir_.Path());
  ASSERT_TRUE(original.Start("levels\\busy.lvl"));
  original.Run(0, 30);
  auto other = std::make_unique<Play>(dir_.Path());
  ASSERT_TRUE(other->Start("levels\\world_1.lvl"));
  other->game().sim = original.game().sim;
  EXPECT_EQ(ForeignReference(other->game().sim), "");
  EXPECT_EQ(other->Run(30, 90), original.Run(30, 90));
}

// The physics step on two threads gives the bits of one thread; a snapshot does not take the
// game's second thread, and a restore keeps it.
TEST_F(SimulationRun, AGameOnTwoThreadsStepsAsOneOnOne) {
  Play one(dir_.Path());
  Play two(dir_.Path());
  ASSERT_TRUE(one.Start("levels\\busy.lvl"));
  ASSERT_TRUE(two.Start("levels\\busy.lvl"));
  SetPhysicsThreads(two.game(), 2);
  ASSERT_NE(two.game().sim.world.workers, nullptr);
  EXPECT_EQ(two.Run(0, 60), one.Run(0, 60));
  const Simulation snapshot = two.game().sim;
  EXPECT_EQ(snapshot.world.workers, nullptr);
  EXPECT_EQ(two.Run(60, 90), one.Run(60, 90));
  two.game().sim = snapshot;
  EXPECT_EQ(two.game().sim.world.workers, two.game().stepWorkers.get());
  one.game().sim = snapshot;
  EXPECT_EQ(two.Run(60, 90), one.Run(60, 90));
}

// Drawing reads the simulation and draws its own random numbers: the display switches and
// whether a frame is drawn at all never change a bit of what is simulated.
TEST_F(SimulationRun, DisplaySwitchesAndSkippedDrawingNeverChangeTheSimulation) {
  const Presentation variants[] = {{"F1-F5 toggled", true, true}, {"not drawn", false, false}};
  for (const char* path : {"levels\\world_1.lvl", "levels\\world_6.lvl", "levels\\busy.lvl"}) {
    SCOPED_TRACE(path);
    std::vector<uint64_t> expected;
    {
      auto play = std::make_unique<Play>(dir_.Path());
      ASSERT_TRUE(play->Start(path));
      expected = play->Run(0, 200);
    }
    EXPECT_NE(expected.front(), expected.back()) << "the play moves nothing";
    for (const Presentation& how : variants) {
      auto play = std::make_unique<Play>(dir_.Path());
      ASSERT_TRUE(play->Start(path));
      const std::vector<uint64_t> hashes = play->Run(0, 200, how);
      ASSERT_EQ(hashes.size(), expected.size());
      for (size_t frame = 0; frame < hashes.size(); ++frame) {
        ASSERT_EQ(hashes[frame], expected[frame]) << how.name << ", frame " << frame;
      }
    }
  }
}

// What each new scene empties and what survives it.
TEST(SimulationLifetimes, EachResetEmptiesItsOwnPart) {
  auto fill = [](Simulation& sim) {
    InitWorldEntity(sim.world);
    CreateEntity(sim.world, 1.0f, 1.0f);
    sim.level.regions.push_back({});
    sim.triggers.list.push_back({});
    sim.board.tips.push_back({});
    sim.board.messages.push_back({});
    sim.effectState.effects.Append({});
    Buff buff;
    buff.duration = 5;
    sim.effectState.buffs.Append(buff);
    sim.script.timers.push_back({});
    sim.script.eventQueue.push_back("levelstart()");
    sim.script.levelFrame = 50;
    sim.script.infoWindowY = 300;
    sim.players[0].shockDisabled = 1;
    sim.world.damping = 0.5;
    sim.progress.menuAction = MenuAction::kGo;
    CreateWindow(sim.gui, 0, 0, 10, 10, "info");
  };
  struct Case {
    const char* name;
    std::function<void(Simulation&)> reset;
    bool emptiesScene, closesWindows, restartsFrame, forgetsMenuAction, endsBuffsKeepsScene;
  } cases[] = {
      {"level", ResetForLevel, true, false, true, false, false},
      {"restart", ResetForRestart, false, true, false, false, false},
      {"menu", ResetForMenu, true, true, false, true, false},
      {"play", ResetForPlay, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto sim = std::make_unique<Simulation>();
    fill(*sim);
    c.reset(*sim);
    EXPECT_EQ(sim->world.entityCount == 0, c.emptiesScene);
    EXPECT_EQ(sim->level.regions.empty(), c.emptiesScene);
    EXPECT_EQ(sim->triggers.list.empty(), c.emptiesScene);
    EXPECT_EQ(sim->board.tips.empty(), c.emptiesScene);
    EXPECT_EQ(sim->script.timers.empty(), c.emptiesScene);
    EXPECT_EQ(sim->effectState.buffs.Empty(), c.emptiesScene);
    EXPECT_EQ(sim->gui.windows.empty(), c.closesWindows);
    EXPECT_EQ(sim->script.infoWindowY == kFirstInfoWindowY,
              c.closesWindows && !c.forgetsMenuAction);
    EXPECT_EQ(sim->script.levelFrame == 0, c.restartsFrame);
    EXPECT_EQ(sim->players[0].shockDisabled == 0, c.restartsFrame);
    EXPECT_EQ(sim->progress.menuAction == MenuAction::kNone, c.forgetsMenuAction);
    if (c.endsBuffsKeepsScene) {
      EXPECT_EQ(sim->world.damping, 0.0);
      EXPECT_EQ(sim->effectState.buffs[0].duration, 0);
    }
    // Survive every reset.
    EXPECT_EQ(sim->board.messages.size(), 1u);
    EXPECT_EQ(sim->effectState.effects.Size(), 1u);
    EXPECT_EQ(sim->script.eventQueue.size(), 1u);
  }
}

}  // namespace
}  // namespace tandem

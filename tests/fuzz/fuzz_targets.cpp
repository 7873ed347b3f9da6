#include "fuzz/fuzz_targets.h"

#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/key_bindings.h"
#include "frontend/settings_step.h"
#include "frontend/settings_window.h"
#include "level/level_writer.h"
#include "level/player_lookup.h"
#include "platform/input_script.h"
#include "platform/shutdown.h"
#include "script/actions.h"
#include "script/conditions.h"
#include "shell/contexts.h"
#include "shell/frame_loop.h"
#include "shell/game.h"
#include "shell/start_play.h"
#include "support/fake_platform.h"

namespace tandem::fuzz {

namespace {

// Frames of play after a fuzzed level loaded: enough for levelstart, the first timer ticks, region
// crossings and early leveltime triggers to fire, few enough for tens of thousands of inputs in
// ten minutes (loading and resetting the game cost as much as these frames).
constexpr int kPlayFrames = 24;
constexpr int kTriggerFrames = 30;
// Lines of a trigger-text input that run; more only repeat what these do.
constexpr int kMaxTriggerLines = 64;

// The shipped bindings, so that the players move under the fuzzed keys.
constexpr std::pair<const char*, int> kBindings[] = {
    {"jump", 200}, {"slide", 208}, {"left", 203}, {"right", 205}, {"shock", 54},  {"grab", 157},
    {"jump2", 17}, {"slide2", 31}, {"left2", 30}, {"right2", 32}, {"shock2", 16}, {"grab2", 18}};
// Keys the play presses: both players' actions, F1-F5 (display switches) and Return (restart).
constexpr int kPlayKeys[] = {200, 208, 203, 205, 54, 157, 17, 31, 30,
                             32,  16,  18,  59,  60, 61,  62, 63, 28};

// A game on the fake platform in its own temporary directory. One serves every input of a process:
// a new Game costs a few hundred milliseconds under the sanitizers (most of it fresh pages for its
// full-size tables), so Reset brings the used one back to the state of a new one instead.
struct FuzzGame {
  support::TempDir dir;
  support::QuietPlatform platform{dir.Path()};  // the fuzzed frames draw a lot, unchecked
  Game game{platform, 1};

  void Reset() {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir.Path(), ec)) fs::remove_all(entry, ec);
    platform.modes.clear();
    platform.heldKeys.clear();
    platform.releasedKeys.clear();
    platform.mouseX = platform.mouseY = 0;
    platform.onPollKeyboard = nullptr;
    platform.calls.clear();
    platform.boxes.clear();
    platform.loadedImages.clear();
    platform.triedImages.clear();
    platform.ticks = 0;

    ClearScene(game.sim);
    World& world = game.sim.world;
    for (int k = 0; k <= kMaxParticles; ++k) world.particles[k] = Particle{};
    for (int k = 0; k <= kMaxConstraints; ++k) world.constraints[k] = Constraint{};
    for (int k = 0; k <= kMaxEntities; ++k) world.entities[k] = Entity{};
    for (int k = 0; k <= kMaxContacts; ++k) world.contacts[k] = Contact{};
    for (int k = 0; k <= kMaxLiquidBoxes; ++k) {
      LiquidBox& box = world.liquidBoxes[k];
      for (LiquidParticle& particle : box.particles) particle = LiquidParticle{};
      box.count = 0;
      box.radius = 0.0;
      box.container = nullptr;
    }
    world.particleCount = world.constraintCount = world.entityCount = 0;
    world.contactCount = world.liquidBoxCount = 0;
    world.particleHigh = world.constraintHigh = world.entityHigh = world.contactHigh = 0;
    world.nextParticleId = world.nextConstraintId = world.nextContactId = 1;
    world.nextEntityId = world.nextPortalId = 1;
    world.clearCount = 0;

    game.sim.world.random.Seed(1);
    game.shell = ShellState{};
    game.sim.progress = LevelProgress{};
    game.tipPlaces.clear();
    game.sim.camera = Camera{};
    game.display = DisplaySwitches{};
    game.settings = Settings{};
    game.keyMap.Clear();
    for (const auto& [name, code] : kBindings) game.keyMap.Set(name, static_cast<int16_t>(code));
    game.images = ImageRegistry{};
    game.render.markerAngle = 0.0f;
    game.render.sparks.clear();
    game.render.random.Seed(1);
    game.sim.players = {};
    game.sim.effectState.buffs.Clear();
    game.sim.effectState.effects.Clear();
    game.sim.effectState.trails.Clear();
    game.sim.effectState.weatherParticles.Clear();
    EffectParticleTable& particles = game.sim.effectState.particles;
    for (int k = 0; k <= kMaxEffectParticles; ++k) particles.slots[k] = EffectParticle{};
    particles.count = 0;
    particles.nextId = 1;
    game.sim.level = LevelObjects{};
    game.sim.triggers.Clear();
    game.sim.board = MessageBoard{};
    game.sim.script.eventQueue.clear();
    game.sim.script.variables.Clear();
    game.sim.script.timers.clear();
    game.sim.script.infoWindowY = kFirstInfoWindowY;
    game.sim.script.levelFrame = 0;
    game.sim.weather = WeatherState{};
    game.sim.gui = Gui{};
    game.sim.menu = MenuScene{};
    game.run = RunLimits{};
  }
  void Write(const std::string& relative, const std::string& contents) {
    dir.Write(relative, contents);
  }
};

// The game of this process, reset for the next input.
FuzzGame& NewFuzzGame() {
  static FuzzGame fuzz;
  fuzz.Reset();
  return fuzz;
}

// The input cut at its NUL bytes into at most `parts` texts (the last one keeps later NULs).
std::vector<std::string> SplitInput(const uint8_t* data, size_t size, size_t parts) {
  std::vector<std::string> texts(1);
  for (size_t k = 0; k < size; ++k) {
    if (data[k] == 0 && texts.size() < parts) {
      texts.emplace_back();
    } else {
      texts.back().push_back(static_cast<char>(data[k]));
    }
  }
  texts.resize(parts);
  return texts;
}

// A small generator for the keys of the play, seeded from the input so a run repeats exactly.
uint32_t Hash(const std::string& text) {
  uint32_t h = 2166136261u;
  for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

uint32_t NextRandom(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

// Counts within the tables and no record pointing at nothing.
std::string CheckTables(const Game& game) {
  const World& world = game.sim.world;
  if (world.particleCount < 0 || world.particleCount > kMaxParticles) return "particle count";
  if (world.constraintCount < 0 || world.constraintCount > kMaxConstraints) {
    return "constraint count";
  }
  if (world.entityCount < 0 || world.entityCount > kMaxEntities) return "entity count";
  if (world.liquidBoxCount < 0 || world.liquidBoxCount > kMaxLiquidBoxes) return "liquid boxes";
  for (int k = 1; k <= world.particleCount; ++k) {
    if (world.particles[k].parent == nullptr) return "particle without parent";
  }
  for (int k = 1; k <= world.constraintCount; ++k) {
    const Constraint& c = world.constraints[k];
    if (c.p1 == nullptr || c.p2 == nullptr || c.parent == nullptr) return "loose constraint";
  }
  for (int k = 1; k <= world.entityCount; ++k) {
    const Entity& e = world.entities[k];
    if (e.particleCount > kMaxEntityRefs || e.constraintCount > kMaxEntityRefs) {
      return "entity refs past capacity";
    }
  }
  for (int k = 1; k <= world.liquidBoxCount; ++k) {
    if (world.liquidBoxes[k].count > kMaxLiquidParticles) return "liquid particles";
    if (world.liquidBoxes[k].container == nullptr) return "liquid box without container";
  }
  for (const Light& light : game.sim.level.lights) {
    if (light.parent == nullptr) return "light without parent";
  }
  for (const Marker& marker : game.sim.level.markers) {
    if (marker.entity == nullptr) return "marker without entity";
  }
  return "";
}

// Runs level passes with keys that change every few frames. The fake platform's records are
// dropped after each pass so that memory stays flat.
std::string PlayFrames(FuzzGame& fuzz, int frames, uint32_t seed) {
  Game& game = fuzz.game;
  support::QuietPlatform& platform = fuzz.platform;
  std::set<int> held;
  for (int frame = 0; frame < frames; ++frame) {
    platform.releasedKeys.clear();
    if (frame % 4 == 0) {
      std::set<int> next;
      const uint32_t r = NextRandom(seed);
      for (size_t k = 0; k < std::size(kPlayKeys); ++k) {
        // Return and the display switches seldom, the players' keys often.
        const uint32_t odds = kPlayKeys[k] == 28 ? 97 : (k >= 12 ? 23 : 3);
        if ((r >> (k % 20)) % odds == 0 && (NextRandom(seed) & 1) != 0) next.insert(kPlayKeys[k]);
      }
      for (int key : held) {
        if (next.count(key) == 0) platform.releasedKeys.insert(key);
      }
      held = next;
      platform.mouseX = static_cast<int>(NextRandom(seed) % 1400) - 60;
      platform.mouseY = static_cast<int>(NextRandom(seed) % 1100) - 40;
    }
    platform.heldKeys = held;
    for (const PassStep& step : LevelPass()) {
      if (!step.run(game)) break;
    }
    platform.calls.clear();
    platform.boxes.clear();
    platform.triedImages.clear();
    if (std::string fault = CheckTables(game); !fault.empty()) {
      return fault + " after frame " + std::to_string(frame);
    }
  }
  return "";
}

}  // namespace

std::string FuzzLevelPlay(const uint8_t* data, size_t size) {
  const std::vector<std::string> texts = SplitInput(data, size, 2);
  FuzzGame& fuzz = NewFuzzGame();
  // startnextworld goes from fuzz_1 to fuzz_2, loadworld(fuzz_1.lvl) reloads.
  fuzz.Write("levels/fuzz_1.lvl", texts[0]);
  fuzz.Write("levels/fuzz_2.lvl", texts[0]);
  fuzz.Write("t.txt", texts[1]);
  Game& game = fuzz.game;
  game.sim.progress.levelPath = "levels\\fuzz_1.lvl";
  try {
    if (!LoadLevel(game, game.sim.progress.levelPath)) return "the level did not load";
    if (std::string fault = CheckTables(game); !fault.empty()) return fault + " after loading";
    FindPlayer1(game.sim.world, game.sim.players[0]);
    FindPlayer2(game.sim.world, game.sim.players[1]);
    return PlayFrames(fuzz, kPlayFrames, Hash(texts[0]));
  } catch (const GameExit&) {
    // A restart of a level without players ends the game with a message box.
  }
  return "";
}

std::string FuzzLevelSave(const uint8_t* data, size_t size) {
  const std::vector<std::string> texts = SplitInput(data, size, 2);
  FuzzGame& fuzz = NewFuzzGame();
  fuzz.Write("levels/fuzz.lvl", texts[0]);
  fuzz.Write("t.txt", texts[1]);
  Game& game = fuzz.game;
  if (!LoadLevel(game, "levels\\fuzz.lvl")) return "the level did not load";
  if (std::string fault = CheckTables(game); !fault.empty()) return fault + " after loading";
  const std::string first = LevelText(LevelSourceOf(game));
  const WriteResult saved = SaveLevel(game, "levels\\saved.lvl");
  // A text larger than the reader takes is refused and leaves no file: that is the writer's rule.
  if (saved.error == WriteError::kTooLarge && first.size() > kMaxTextBytes) return "";
  if (!saved) return std::string("the level could not be saved: ") + saved.Text();
  if (fuzz.dir.Read("levels/saved.lvl") != first) return "SaveLevel wrote another text";
  if (!LoadLevel(game, "levels\\saved.lvl")) return "the saved level did not load";
  if (std::string fault = CheckTables(game); !fault.empty()) return fault + " after reloading";
  const std::string second = LevelText(LevelSourceOf(game));
  if (second != first) {
    // Name the first line that differs.
    std::istringstream a(first), b(second);
    std::string la, lb;
    for (int line = 1;; ++line) {
      const bool moreA = static_cast<bool>(std::getline(a, la));
      const bool moreB = static_cast<bool>(std::getline(b, lb));
      if (!moreA && !moreB) break;
      if (la != lb || moreA != moreB) {
        return "the saved level loads to other tables; line " + std::to_string(line) +
               " saved as \"" + la + "\" comes back as \"" + lb + "\"";
      }
    }
    return "the saved level loads to other tables";
  }
  return "";
}

std::string FuzzTriggerTexts(const uint8_t* data, size_t size) {
  // Both players on a floor, boxes, a region, two portals, water and a liquid box to act on.
  static const std::string kLevel =
      "Entity(1.000000,3.000000,2,player)\r\n"
      "Particle(100,850,100,850,0.000000,1.000000,1,2,0)\r\n"
      "Particle(150,850,150,850,0.000000,1.000000,2,2,0)\r\n"
      "Particle(150,900,150,900,0.000000,1.000000,3,2,0)\r\n"
      "Particle(100,900,100,900,0.000000,1.000000,4,2,0)\r\n"
      "Constraint(4,3,0.010000,50.000000,1,2)\r\nConstraint(3,2,0.010000,50.000000,2,2)\r\n"
      "Constraint(2,1,0.010000,50.000000,3,2)\r\nConstraint(1,4,0.010000,50.000000,4,2)\r\n"
      "Constraint(2,4,0.010000,70.710678,5,1)\r\nConstraint(3,1,0.010000,70.710678,6,1)\r\n"
      "Entity(1.000000,3.000000,3,player2)\r\n"
      "Particle(600,850,600,850,0.000000,1.000000,5,3,0)\r\n"
      "Particle(650,850,650,850,0.000000,1.000000,6,3,0)\r\n"
      "Particle(650,900,650,900,0.000000,1.000000,7,3,0)\r\n"
      "Particle(600,900,600,900,0.000000,1.000000,8,3,0)\r\n"
      "Constraint(8,7,0.010000,50.000000,7,3)\r\nConstraint(7,6,0.010000,50.000000,8,3)\r\n"
      "Constraint(6,5,0.010000,50.000000,9,3)\r\nConstraint(5,8,0.010000,50.000000,10,3)\r\n"
      "Constraint(6,8,0.010000,70.710678,11,1)\r\nConstraint(7,5,0.010000,70.710678,12,1)\r\n"
      "Entity(1.000000,3.000000,4,box)\r\n"
      "Particle(300,600,300,600,0.000000,1.000000,9,4,0)\r\n"
      "Particle(400,600,400,600,0.000000,1.000000,10,4,0)\r\n"
      "Particle(400,700,400,700,0.000000,1.000000,11,4,0)\r\n"
      "Particle(300,700,300,700,0.000000,1.000000,12,4,0)\r\n"
      "Constraint(12,11,0.010000,100.000000,13,4)\r\nConstraint(11,10,0.010000,100.000000,14,4)\r\n"
      "Constraint(10,9,0.010000,100.000000,15,4)\r\nConstraint(9,12,0.010000,100.000000,16,4)\r\n"
      "Constraint(10,12,0.010000,141.421356,17,1)\r\nConstraint(11,9,0.010000,141.421356,18,1)\r\n"
      "Entity(0.000000,3.000000,5,stone)\r\n"
      "Particle(800,800,800,800,0.000000,1.000000,13,5,0)\r\n"
      "Particle(850,800,850,800,0.000000,1.000000,14,5,0)\r\n"
      "Particle(850,850,850,850,0.000000,1.000000,15,5,0)\r\n"
      "Constraint(13,14,1.000000,50.000000,19,5)\r\nConstraint(14,15,1.000000,50.000000,20,5)\r\n"
      "Constraint(15,13,1.000000,70.710678,21,5)\r\n"
      "HalfSpace(0,900,1.000000,0.000000,grass)\r\n"
      "WaterSpace(0,800,1.000000,0.000000,0.500000,0.000000,-0.100000,water)\r\n"
      "LiquidBox(20,8,4,water)\r\n"
      "Light(green,100,300,4)\r\nMarker(4,0)\r\n"
      "Portal(200,100,200,300,1,0)\r\nPortal(900,100,900,300,2,1)\r\n"
      "Region(250,550,450,750,3,red)\r\nRegion(0,0,1000,1000,4,)\r\n"
      "Cam(0,0,0.000000)\r\n";
  FuzzGame& fuzz = NewFuzzGame();
  fuzz.Write("levels/fuzz.lvl", kLevel);
  fuzz.Write("levels/fuzz_1.lvl", kLevel);
  Game& game = fuzz.game;
  game.sim.progress.levelPath = "levels\\fuzz.lvl";
  try {
    if (!LoadLevel(game, game.sim.progress.levelPath)) return "the fixture level did not load";
    if (!FindPlayer1(game.sim.world, game.sim.players[0]) ||
        !FindPlayer2(game.sim.world, game.sim.players[1])) {
      return "the fixture level has no players";
    }
    std::vector<std::string> lines;
    std::string line;
    for (size_t k = 0; k <= size && lines.size() < kMaxTriggerLines; ++k) {
      if (k == size || data[k] == '\n' || data[k] == '\r') {
        if (!line.empty()) lines.push_back(line);
        line.clear();
      } else {
        line.push_back(static_cast<char>(data[k]));
      }
    }
    // Each text on its own: conditions tested, actions run by a trigger of their own.
    NewTrigger(game.sim.triggers);
    for (const std::string& text : lines) {
      if (text[0] == '?') {
        ConditionState state{game.sim.world, game.sim.script.variables, game.sim.board,
                             game.sim.effectState, game.sim.camera.mouseWorld};
        TestCondition(state, text.substr(1));
        continue;
      }
      if (!game.sim.triggers.HasCurrent()) NewTrigger(game.sim.triggers);
      if (!game.sim.triggers.HasCurrent()) break;
      if (RunAction(ScriptOf(game), game.sim.triggers.current, text) == ActionResult::kStop) {
        // The trigger is gone or the level was replaced: the next action gets a new trigger.
        game.sim.triggers.current = game.sim.triggers.list.end();
      }
      if (std::string fault = CheckTables(game); !fault.empty()) return fault + " after " + text;
    }
    // Then all of them as one trigger that fires every frame, with the level running.
    NewTrigger(game.sim.triggers);
    for (const std::string& text : lines) {
      if (text[0] == '?') {
        AddCondition(game.sim.triggers, text.substr(1));
      } else {
        AddAction(game.sim.triggers, text);
      }
    }
    return PlayFrames(fuzz, kTriggerFrames, Hash(std::string(data, data + size)));
  } catch (const GameExit&) {
    // restartlevel or loadworld of a level without players ends the game with a message box.
  }
  return "";
}

std::string FuzzConfigFiles(const uint8_t* data, size_t size) {
  const std::vector<std::string> texts = SplitInput(data, size, 3);
  FuzzGame& fuzz = NewFuzzGame();
  fuzz.Write("settings.ini", texts[0]);
  fuzz.Write("keys.ini", texts[1]);
  fuzz.Write("level.ini", texts[2]);
  // An odd-sized input runs on a machine whose display modes cannot be listed, so the sizes of
  // settings.ini stand unchecked.
  if (size % 2 == 0) {
    fuzz.platform.modes = {{640, 480, 32, 60}, {1024, 768, 32, 60}, {1280, 1024, 32, 75}};
  }
  Game& game = fuzz.game;
  game.keyMap.Clear();
  try {
    StartUp(game);
  } catch (const GameExit&) {
    // Without bitmaps the start-up ends with a message box after the configuration was read.
  }
  // The rewritten settings.ini reads back to the size and mode in force.
  {
    // A second game: the settings of the first are compared with what it reads.
    static FuzzGame again;
    again.Reset();
    again.Write("settings.ini", fuzz.dir.Read("settings.ini"));
    if (!ReadSettings(FrontendOf(again.game))) return "settings.ini was not rewritten";
    if (again.game.sim.camera.screenWidth != RoundEven(game.sim.camera.screenWidth) ||
        again.game.sim.camera.screenHeight != RoundEven(game.sim.camera.screenHeight) ||
        again.game.settings.windowed != game.settings.windowed) {
      return "the rewritten settings.ini reads back otherwise";
    }
  }
  // The saved keys.ini reads back to the twelve bindings.
  if (!SaveKeys(game.platform.Files(), game.keyMap)) return "keys.ini could not be saved";
  KeyMap reread;
  LoadKeys(game.platform.Files(), reread);
  for (const char* action : kKeyActions) {
    if (reread[action] != game.keyMap[action]) {
      return std::string("the saved keys.ini reads ") + action + " otherwise";
    }
  }
  // The settings window opens and lives a few frames at whatever size the files gave.
  try {
    OpenSettingsWindow(FrontendOf(game));
    for (int frame = 0; frame < 3; ++frame) {
      GuiContext gui = GuiOf(game);
      UpdateWindows(gui);
      UpdateKeySettings(FrontendOf(game));
    }
  } catch (const GameExit&) {
  }
  return "";
}

std::string FuzzInputScript(const uint8_t* data, size_t size) {
  ScriptedInput script;
  std::ostringstream errors;
  script.Parse(std::string(data, data + size), "fuzz.txt", errors);
  KeyboardState keyboard;
  MouseSnapshot mouse;
  for (int64_t frame = 0; frame < 64; ++frame) {
    script.PollKeys(frame, keyboard);
    script.PollMouse(frame, mouse);
  }
  // Every event is due by the last frame a script can name; a poll hands over at least one change
  // of each key and button, a button change at most two polls late, so these polls empty it.
  const size_t events = script.PendingKeyEvents() + script.PendingMouseEvents();
  for (size_t k = 0; k <= 2 * events + 2; ++k) {
    script.PollKeys(INT64_MAX, keyboard);
    script.PollMouse(INT64_MAX, mouse);
  }
  if (script.PendingKeyEvents() != 0 || script.PendingMouseEvents() != 0) {
    return "events are left after the last frame";
  }
  return "";
}

std::span<const FuzzTarget> FuzzTargets() {
  static constexpr FuzzTarget kTargets[] = {
      {"level_play", FuzzLevelPlay},       {"level_save", FuzzLevelSave},
      {"trigger_texts", FuzzTriggerTexts}, {"config_files", FuzzConfigFiles},
      {"input_script", FuzzInputScript},
  };
  return kTargets;
}

}  // namespace tandem::fuzz

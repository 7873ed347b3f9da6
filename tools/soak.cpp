// The soak run: plays one scene headless for a long stretch of game time with random input for
// both players, on a platform that draws nothing, and checks every sample (one minute of game
// time, 3600 frames, by default) that every position is finite, that no table went past its
// capacity and how much memory the process holds. tools/soak.sh builds and runs it.
//
//   tandem_soak --data DIR [--level PATH | --pile BOXES] [--frames N] [--seed S] [--every N]
//
// DIR is a writable copy of the game data (a level's triggers may write level.ini). --pile builds
// a pile of braced boxes in a snow storm, with liquid boxes and buffs on a timer, into DIR. When
// the scene's triggers move on to another level (a player reached the goal), the soak loads its
// scene again, so that the whole run plays the scene it measures; the reloads are counted.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "level/player_lookup.h"
#include "physics/world.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/shutdown.h"
#include "shell/frame_loop.h"
#include "shell/game.h"
#include "shell/start_play.h"
#include "support/pile_level.h"

namespace tandem {
namespace {

// A platform that draws nothing, plays nothing and presses the keys the soak chooses.
class SoakPlatform : public Platform {
 public:
  explicit SoakPlatform(const std::string& root) : files_(root) {}

  std::set<int> held, released;

  bool InitSprite() override { return true; }
  bool InitSprite3D() override { return true; }
  std::vector<DisplayMode> ListDisplayModes() override { return {{1280, 1024, 32, 60}}; }
  bool OpenScreen(int, int, bool, const std::string&) override { return true; }
  int ScreenWidth() const override { return 1280; }
  int ScreenHeight() const override { return 1024; }
  bool IsScreenActive() override { return true; }
  bool PollWindowEvents() override { return false; }
  void ClearScreen(Color) override {}
  void FlipScreen() override {}
  bool SaveScreenshot(const std::string&) override { return true; }
  bool LoadImage(int image, const std::string&) override {
    images_.insert(image);
    return true;
  }
  void CreateBlankImage(int image, int, int) override { images_.insert(image); }
  bool HasImage(int image) const override { return images_.count(image) > 0; }
  int ImageWidth(int) const override { return 64; }
  int ImageHeight(int) const override { return 64; }
  bool BeginImagePass() override { return true; }
  void EndImagePass() override {}
  void DrawImageQuad(int, const ScreenPoint[4], int) override {}
  void DrawImage(int, int, int, int, int, double, int) override {}
  void SetBlendMode(BlendMode) override {}
  void CaptureScreen(int image, int, int, int, int) override { images_.insert(image); }
  void Begin2D() override {}
  void End2D() override {}
  void DrawBox(int, int, int, int, Color, bool) override {}
  void DrawLine(int, int, int, int, Color) override {}
  void DrawText(int, int, const std::string&, Color, Color, bool, FontId) override {}
  int TextWidth(const std::string& text, FontId) override {
    return 8 * static_cast<int>(text.size());
  }
  int TextHeight(const std::string&, FontId) override { return 16; }
  bool LoadFont(FontId, const std::string&, int) override { return true; }
  void PollKeyboard() override {}
  bool KeyHeld(int code) const override { return held.count(code) > 0; }
  bool KeyReleased(int code) const override { return released.count(code) > 0; }
  bool AnyKeyReleased() const override { return !released.empty(); }
  std::string ReleasedKeysText() override { return ""; }
  std::string TypedText() override { return ""; }
  void PollMouse() override {}
  int MouseX() const override { return 640; }
  int MouseY() const override { return 512; }
  bool MouseButtonDown(MouseButton) const override { return false; }
  int MouseWheel() const override { return 0; }
  void CaptureMouse(bool) override {}
  bool InitSound() override { return false; }
  bool LoadSound(int, const std::string&) override { return false; }
  void PlaySoundLooped(int) override {}
  void StopSound(int) override {}
  void SetSoundVolume(int, int) override {}
  void MessageBox(const std::string& title, const std::string& text) override {
    std::fprintf(stderr, "message box %s: %s\n", title.c_str(), text.c_str());
  }
  uint64_t Ticks() override { return ticks_ += 16; }
  void Sleep(int milliseconds) override { ticks_ += static_cast<uint64_t>(milliseconds); }
  bool QuitRequested() const override { return false; }
  void Release() override {}
  FileSystem& Files() override { return files_; }

 private:
  FileSystem files_;
  std::set<int> images_;
  uint64_t ticks_ = 0;
};

// Both players' keys of the shipped keys.ini: jump, slide, left, right, shock, grab.
constexpr int kPlayerKeys[2][6] = {{200, 208, 203, 205, 54, 157}, {17, 31, 30, 32, 16, 18}};

// Resident memory of this process in kilobytes.
long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The first fault of the World: a position that is not finite or a count past its table.
std::string CheckWorld(const World& world) {
  if (world.particleCount > kMaxParticles || world.constraintCount > kMaxConstraints ||
      world.entityCount > kMaxEntities || world.liquidBoxCount > kMaxLiquidBoxes) {
    return "a table count is past its capacity";
  }
  for (int k = 1; k <= world.particleCount; ++k) {
    const Particle& p = world.particles[k];
    if (!std::isfinite(p.p.x) || !std::isfinite(p.p.y) || !std::isfinite(p.oldp.x) ||
        !std::isfinite(p.oldp.y)) {
      return "particle " + std::to_string(p.id) + " is not finite";
    }
  }
  for (int k = 1; k <= world.entityCount; ++k) {
    const Entity& e = world.entities[k];
    if (!std::isfinite(e.center.x) || !std::isfinite(e.center.y)) {
      return "entity " + std::to_string(e.id) + " has no finite centre";
    }
  }
  for (int k = 1; k <= world.liquidBoxCount; ++k) {
    const LiquidBox& box = world.liquidBoxes[k];
    if (box.count > kMaxLiquidParticles) return "a liquid box is past its capacity";
    for (int j = 1; j <= box.count; ++j) {
      const LiquidParticle& l = box.particles[j];
      if (!std::isfinite(l.p.x) || !std::isfinite(l.p.y)) return "a liquid particle is not finite";
    }
  }
  return "";
}

// The pile scene: braced boxes between walls, both players, liquid in some boxes, a snow storm
// from the start and buffs handed out on a timer.
std::string PileScene(int boxes) {
  std::string text = support::PileLevelText(boxes, 3000);
  const int liquids = std::min(boxes, 40);
  for (int k = 0; k < liquids; ++k) {
    // Boxes have entity ids from 4 on; every few boxes holds water.
    text +=
        "LiquidBox(12,6," + std::to_string(4 + k * std::max(1, boxes / liquids)) + ",water)\r\n";
  }
  text +=
      "NewTrigger\r\nEvent(levelstart())\r\nAction(weather(snowstorm))\r\n"
      "Action(createtimer(1))\r\nAction(newvar(round,0))\r\n";
  text +=
      "NewTrigger\r\nEvent(timer(1,120))\r\nAction(resettimer(1))\r\nAction(incvar(round,1))\r\n"
      "Action(addbuff(2,fire,200))\r\nAction(addbuff(3,bubble,200))\r\n"
      "Action(addbuff(5,shock,100))\r\nAction(addbuff(6,blink,100))\r\n"
      "Action(addbuff(7,dust,100))\r\nAction(addbuff(8,water,100))\r\n"
      "Action(createtip(round var[round],100,255,255,255))\r\n";
  return text;
}

int Run(int argc, char** argv) {
  std::string data, level = "levels\\world_1.lvl";
  long frames = 216000, every = 3600;
  int pile = 0;
  uint64_t seed = 1;
  for (int k = 1; k + 1 < argc; k += 2) {
    const std::string arg = argv[k], value = argv[k + 1];
    if (arg == "--data")
      data = value;
    else if (arg == "--level")
      level = value;
    else if (arg == "--pile")
      pile = std::atoi(value.c_str());
    else if (arg == "--frames")
      frames = std::atol(value.c_str());
    else if (arg == "--seed")
      seed = std::strtoull(value.c_str(), nullptr, 10);
    else if (arg == "--every")
      every = std::max(1L, std::atol(value.c_str()));
    else {
      std::fprintf(stderr, "unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  if (data.empty()) {
    std::fprintf(stderr,
                 "usage: tandem_soak --data DIR [--level PATH | --pile BOXES] [--frames N] "
                 "[--seed S] [--every N]\n");
    return 2;
  }
  SoakPlatform platform(data);
  Game game(platform, seed);
  StartUp(game);
  if (pile > 0) {
    level = "levels\\soak_pile.lvl";
    platform.Files().WriteFile(level, PileScene(pile));
  }
  game.sim.progress.levelPath = level;
  const std::string failure = LoadPlayableLevel(game, level);
  if (!failure.empty()) {
    std::fprintf(stderr, "%s: %s\n", level.c_str(), failure.c_str());
    return 1;
  }
  std::printf("# %s: %d particles, %d constraints, %d entities, %d liquid boxes; seed %llu\n",
              level.c_str(), game.sim.world.particleCount, game.sim.world.constraintCount,
              game.sim.world.entityCount, game.sim.world.liquidBoxCount,
              static_cast<unsigned long long>(seed));
  std::printf(
      "# frame  rss_kb  ms_per_frame  particles  effects  weather  buffs  messages  reloads\n");
  Random input(seed * 7919 + 13);
  const auto start = std::chrono::steady_clock::now();
  auto last = start;
  long rssFirst = 0, rssAfterFirst = 0, rssLast = 0, reloads = 0;
  for (long frame = 1; frame <= frames; ++frame) {
    // Each player changes its held keys every 6 to 40 frames; Return and Escape stay up, so the
    // level is never restarted or left by the input.
    platform.released.clear();
    for (int player = 0; player < 2; ++player) {
      if (input(30) != 0) continue;
      for (int key : kPlayerKeys[player]) {
        const bool down = input(2) == 0;
        if (!down && platform.held.erase(key) > 0) platform.released.insert(key);
        if (down) platform.held.insert(key);
      }
    }
    try {
      for (const PassStep& step : LevelPass()) {
        if (!step.run(game)) break;
      }
    } catch (const GameExit& exit) {
      std::printf("FAIL: the game ended at frame %ld: %s\n", frame, exit.message.c_str());
      return 1;
    }
    if (game.sim.progress.levelPath != level) {
      ++reloads;
      game.sim.progress.levelPath = level;
      const std::string again = LoadPlayableLevel(game, level);
      if (!again.empty()) {
        std::printf("FAIL: %s did not load again at frame %ld: %s\n", level.c_str(), frame,
                    again.c_str());
        return 1;
      }
    }
    if (frame % every == 0 || frame == frames) {
      const std::string fault = CheckWorld(game.sim.world);
      const long rss = ResidentKb();
      const auto now = std::chrono::steady_clock::now();
      const double ms = std::chrono::duration<double, std::milli>(now - last).count() /
                        static_cast<double>(frame % every == 0 ? every : frame % every);
      last = now;
      std::printf("%7ld %7ld %12.3f %10d %8zu %8d %6zu %9zu %8ld\n", frame, rss, ms,
                  game.sim.world.particleCount, game.sim.effectState.effects.Size(),
                  game.sim.effectState.weatherParticles.Count(), game.sim.effectState.buffs.Size(),
                  game.sim.board.messages.size(), reloads);
      std::fflush(stdout);
      if (!fault.empty()) {
        std::printf("FAIL at frame %ld: %s\n", frame, fault.c_str());
        return 1;
      }
      if (rssFirst == 0)
        rssFirst = rss;
      else if (rssAfterFirst == 0)
        rssAfterFirst = rss;
      rssLast = rss;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Memory is judged from the second sample on: the first minute fills the effect and weather
  // tables to their working size.
  const long base = rssAfterFirst != 0 ? rssAfterFirst : rssFirst;
  const double minutes = static_cast<double>(frames - std::min(frames, 2 * every)) / 3600.0;
  const double growthPer10 = minutes > 0 ? (rssLast - base) / minutes * 10.0 : 0.0;
  std::printf(
      "# %ld frames (%.1f minutes of game time) in %.0f s; rss %ld KB -> %ld KB, growth "
      "%.0f KB per 10 minutes of game time\n",
      frames, static_cast<double>(frames) / 3600.0, seconds, base, rssLast, growthPer10);
  if (growthPer10 >= 1024.0) {
    std::printf("FAIL: resident memory grows\n");
    return 1;
  }
  std::printf("PASS\n");
  return 0;
}

}  // namespace
}  // namespace tandem

int main(int argc, char** argv) { return tandem::Run(argc, argv); }

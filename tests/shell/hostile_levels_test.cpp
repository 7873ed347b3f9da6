// Hostile levels played for their frames: every list that triggers grow stays within its
// capacity, every frame's trigger work within its budget, stored texts within their lengths, and
// the game says once why it refuses. bench/shell/hostile_frame_bench.cpp times the same levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gameplay/weather_particles.h"
#include "level/player_lookup.h"
#include "script/script_limits.h"
#include "shell/frame_loop.h"
#include "shell/game.h"
#include "shell/start_play.h"
#include "support/fake_platform.h"
#include "support/hostile_levels.h"

namespace tandem {
namespace {

using support::QuietPlatform;

// The largest figures of a run, frame by frame.
struct Peaks {
  size_t timers = 0, tips = 0, messages = 0, windows = 0, variables = 0, events = 0;
  int32_t weather = 0;
  int32_t triggerWork = 0;  // condition tests, firings and actions of one evaluation
  size_t longestText = 0;   // of a tip, a message, a window's title or label
  size_t longestValue = 0;  // of a variable's name or value
  int reports = 0;          // lines of the expected limit shown at once
  bool reported = false;    // ... at some frame

  void Take(const Game& game, const std::string& report) {
    timers = std::max(timers, game.sim.script.timers.size());
    tips = std::max(tips, game.sim.board.tips.size());
    messages = std::max(messages, game.sim.board.messages.size());
    windows = std::max(windows, game.sim.gui.windows.size());
    variables = std::max(variables, game.sim.script.variables.list.size());
    events = std::max(events, game.sim.script.eventQueue.size());
    weather = std::max(weather, game.sim.effectState.weatherParticles.Count());
    triggerWork = std::max(triggerWork, kMaxTriggerWork - game.sim.script.triggerWorkLeft);
    for (const Tip& tip : game.sim.board.tips) longestText = std::max(longestText, tip.text.size());
    int shown = 0;
    for (const Message& message : game.sim.board.messages) {
      longestText = std::max(longestText, message.text.size());
      if (message.text == report) ++shown;
    }
    reports = std::max(reports, shown);
    reported = reported || shown > 0;
    for (const Window& window : game.sim.gui.windows) {
      longestText = std::max(longestText, window.title.size());
      for (const Label& label : window.labels) longestText = std::max(longestText, label.text.size());
    }
    for (const Variable& v : game.sim.script.variables.list) {
      longestValue = std::max({longestValue, v.name.size(), v.value.size()});
    }
  }
};

class HostileLevel : public ::testing::TestWithParam<support::HostileLevel> {};

TEST_P(HostileLevel, StaysWithinItsCapacitiesAndSaysSoOnce) {
  const support::HostileLevel& hostile = GetParam();
  support::TempDir dir;
  dir.Write("levels/hostile.lvl", hostile.text);
  QuietPlatform platform(dir.Path());
  Game game(platform, 1);
  InitWorldEntity(game.sim.world);
  game.sim.progress.levelPath = "levels\\hostile.lvl";
  ASSERT_EQ(LoadPlayableLevel(game, game.sim.progress.levelPath), "");
  const std::string report = hostile.reported ? LimitText(*hostile.reported) : "";

  Peaks peaks;
  for (int frame = 0; frame < hostile.frames; ++frame) {
    for (const PassStep& step : LevelPass()) {
      if (!step.run(game)) break;
    }
    peaks.Take(game, report);
  }

  EXPECT_LE(peaks.timers, kMaxTimers);
  EXPECT_LE(peaks.tips, kMaxTips);
  EXPECT_LE(peaks.messages, kMaxMessages + 2 * static_cast<size_t>(LimitKind::kCount));
  EXPECT_LE(peaks.windows, kMaxWindows);
  EXPECT_LE(peaks.variables, kMaxVariables);
  EXPECT_LE(peaks.events, kMaxQueuedEvents);
  EXPECT_LE(peaks.weather, kMaxWeatherParticles);
  EXPECT_LE(peaks.triggerWork, kMaxTriggerWork);
  EXPECT_LE(peaks.longestText, kMaxShownText);
  EXPECT_LE(peaks.longestValue, kMaxVariableText);
  if (hostile.reported) {
    EXPECT_TRUE(peaks.reported) << report << " (messages " << peaks.messages << ", tips "
                                << peaks.tips << ")";
    EXPECT_EQ(peaks.reports, 1) << report;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, HostileLevel, ::testing::ValuesIn(support::HostileLevels()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tandem

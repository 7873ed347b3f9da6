#include <gtest/gtest.h>

#include <string>

#include "level/level_test_support.h"
#include "support/headless_run.h"

namespace tandem {
namespace {

using support::GameDataCopy;
using support::RunTandem;

// Both players on a floor, a box high above region 3, then the given trigger lines.
std::string LevelWith(const std::string& triggers) {
  return testing::PlayerBoxLines("player", 2, 1, 100, 800) +
         testing::PlayerBoxLines("player2", 3, 5, 300, 800) +
         testing::PlayerBoxLines("box", 4, 9, 600, 300) +
         "HalfSpace(0,900,1.000000,0.000000,grass)\r\n"
         "Region(500,700,800,900,3,)\r\n" +
         triggers;
}

std::string Trigger(const std::string& event, const std::string& action) {
  return "NewTrigger\r\nEvent(" + event + ")\r\nAction(" + action + ")\r\n";
}

struct LevelRun {
  GameDataCopy data;
  std::string json;

  // Writes the levels ("levels/<name>") and plays the first one for frames passes.
  void Play(const std::string& level, int frames, const std::string& script = "") {
    std::vector<std::string> args = {"--headless", "--level", "levels\\" + level, "--frames",
                                     std::to_string(frames), "--data", data.Path().string(),
                                     "--dump", (data.Path() / "dump.json").string()};
    if (!script.empty()) {
      data.Write("input.txt", script);
      args.push_back("--input");
      args.push_back((data.Path() / "input.txt").string());
    }
    const auto result = RunTandem(args);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    json = data.Read("dump.json");
    ASSERT_TRUE(support::IsValidJson(json));
  }
  bool Has(const std::string& text) const { return json.find(text) != std::string::npos; }
};

std::string MessageJson(const std::string& text, int life) {
  return "{\"text\":\"" + text + "\",\"life\":" + std::to_string(life);
}

TEST(TriggerLevel, EventsArriveOneEvaluationAfterTheyHappen) {
  LevelRun run;
  run.data.Write(
      "levels/events.lvl",
      LevelWith(Trigger("levelstart()", "createcommandcallback(start,1000,255,255,255)") +
                Trigger("leveltime(100)", "createcommandcallback(t100,1000,255,255,255)") +
                Trigger("leveltime(106)", "createcommandcallback(late,1000,255,255,255)") +
                Trigger("keyboardreleased(a)", "createcommandcallback(a,1000,255,255,255)") +
                Trigger("keyboardreleased(s)", "createcommandcallback(s,1000,255,255,255)") +
                Trigger("keyboardreleased(as)", "createcommandcallback(as,1000,255,255,255)") +
                Trigger("entityentersregion(ANY,3)",
                        "createcommandcallback(entered,1000,255,255,255)")));
  // A and S go up in the same poll.
  run.Play("events.lvl", 105, "10 key down 30\n10 key down 31\n20 key up 30\n20 key up 31\n");
  // A message of evaluation k has been updated 105 - k + 1 times after the 105th pass.
  EXPECT_TRUE(run.Has(MessageJson("start", 1000 - 104))) << "levelstart() in the 2nd evaluation";
  EXPECT_TRUE(run.Has(MessageJson("t100", 1000 - 5))) << "leveltime(100) in the 101st";
  EXPECT_FALSE(run.Has("\"late\""));
  EXPECT_TRUE(run.Has(MessageJson("as", 0).substr(0, 12)));
  EXPECT_FALSE(run.Has(MessageJson("a", 0).substr(0, 11)));
  EXPECT_FALSE(run.Has(MessageJson("s", 0).substr(0, 11)));
  EXPECT_TRUE(run.Has(MessageJson("entered", 0).substr(0, 17))) << "the falling box entered region 3";
  EXPECT_TRUE(run.Has("\"levelFrame\":105"));
  EXPECT_TRUE(run.Has("\"eventQueue\":[\"keyboardreleased()\",\"leveltime(105)\"]"));
}

TEST(TriggerLevel, StartNextWorldMovesFromWorld3ToWorld4) {
  LevelRun run;
  run.data.Write("levels/world_3.lvl",
                 LevelWith(Trigger("levelstart()", "startnextworld()")));
  run.data.Write("levels/world_4.lvl",
                 LevelWith(Trigger("levelstart()", "newvar(arrived,yes)") +
                           Trigger("leveltime(0)", "createtimer(9)")));
  run.Play("world_3.lvl", 10);
  EXPECT_TRUE(run.Has("\"levelPath\":\"levels\\\\world_4.lvl\""));
  EXPECT_TRUE(run.Has("{\"name\":\"arrived\",\"value\":\"yes\"}"));
  // Loaded in evaluation 2: leveltime(0) seen in 3, the timer ticked in evaluations 3 to 10.
  EXPECT_TRUE(run.Has("\"timers\":[{\"id\":9,\"ticks\":8}]"));
  EXPECT_TRUE(run.Has("\"levelFrame\":8"));
}

TEST(TriggerLevel, AMissingNextWorldIsReportedFor200Frames) {
  for (int frames : {200, 201}) {
    LevelRun run;
    run.data.Write("levels/solo_7.lvl", LevelWith(Trigger("levelstart()", "startnextworld()")));
    run.Play("solo_7.lvl", frames);
    EXPECT_TRUE(run.Has("\"levelPath\":\"levels\\\\solo_7.lvl\""));
    // Added in evaluation 2 with life 200: 1 left after pass 200, gone after pass 201.
    EXPECT_EQ(run.Has(MessageJson("levels\\\\solo_8.lvl not loaded.", 1)), frames == 200);
    EXPECT_EQ(run.Has("not loaded."), frames == 200);
  }
}

TEST(TriggerLevel, TriggersFromOutsideCannotCrashOrHangTheGame) {
  LevelRun run;
  std::string windows = "NewTrigger\r\nEvent(levelstart())\r\n";
  for (int k = 0; k < 30; ++k) windows += "Action(createinfowindow(w" + std::to_string(k) + "))\r\n";
  const std::string stress =
      windows +
      // A value that refers to itself: each pass of var[p]]]] takes one "]" until none is left.
      "NewTrigger\r\nEvent(levelstart())\r\nAction(newvar(a,va))\r\nAction(newvar(p,var[a]r[p))\r\n"
      "Action(createtip(var[p]]]],100,255,255,255))\r\n"
      "Action(newvar(big,99999999999999999999))\r\nAction(incvar(big,2147483647))\r\n"
      "Action(explode(2,var[big]))\r\n" +
      // The last trigger deletes every trigger, itself among them.
      "NewTrigger\r\nEvent(leveltime(5))\r\nAction(deletetrigger(0))\r\nAction(deletetrigger(1))\r\n"
      "Action(deletetrigger(2))\r\nAction(deletetrigger(3))\r\nAction(createtip(never,9,9,9,9))\r\n";
  run.data.Write("levels/stress.lvl", LevelWith(stress));
  // Levels that load each other or themselves in every evaluation.
  run.data.Write("levels/ping.lvl", LevelWith("NewTrigger\r\nAction(loadworld(pong.lvl))\r\n"));
  run.data.Write("levels/pong.lvl", LevelWith("NewTrigger\r\nAction(loadworld(ping.lvl))\r\n"));
  run.data.Write("levels/again.lvl", LevelWith("NewTrigger\r\nAction(restartlevel())\r\n"));

  run.Play("stress.lvl", 8);
  EXPECT_TRUE(run.Has("\"infoWindowY\":" + std::to_string(16 + 30 * 102)));
  EXPECT_TRUE(run.Has("\"title\":\"w29\""));
  EXPECT_TRUE(run.Has("{\"name\":\"p\",\"value\":\"var[p\"}"));
  EXPECT_TRUE(run.Has("\"text\":\"var[p\""));
  EXPECT_TRUE(run.Has("{\"name\":\"big\",\"value\":\"4294967294\"}"));
  EXPECT_TRUE(run.Has("\"list\":[]"));  // every trigger deleted
  EXPECT_FALSE(run.Has("\"never\""));
  EXPECT_FALSE(run.Has("\"nan\"") || run.Has("\"inf\""));

  run.Play("ping.lvl", 301);
  EXPECT_TRUE(run.Has("\"levelPath\":\"levels\\\\pong.lvl\""));
  EXPECT_TRUE(run.Has("\"levelFrame\":0"));

  run.Play("again.lvl", 301);
  EXPECT_TRUE(run.Has("\"levelPath\":\"levels\\\\again.lvl\""));
  EXPECT_TRUE(run.Has("\"levelFrame\":0"));
}

TEST(TriggerLevel, TheFirstLevelOpensForTwoPadsAndEndsWithBothInTheGoal) {
  LevelRun run;
  run.Play("world_1.lvl", 40);
  EXPECT_TRUE(run.Has("\"title\":\"Tutorial\""));
  EXPECT_TRUE(run.Has("\"text\":\"Gate: shut\""));
  EXPECT_TRUE(run.Has("{\"name\":\"gate\",\"value\":\"shut\"}"));
  EXPECT_TRUE(run.Has("\"text\":\"Player 1 rolls with the arrow keys - player 2 with A and D\""));

  // Player 1 (entity 3) dropped onto the left pad (region 3) alone opens nothing; with player 2
  // (entity 4) on the right pad (region 4) the gate opens for good.
  const std::string level = run.data.Read("levels/world_1.lvl");
  run.data.Write("levels/world_1.lvl",
                 level + "\r\nNewTrigger\r\nEvent(levelstart())\r\n"
                         "Action(setentitypositiontoregion(3,3))\r\n");
  run.Play("world_1.lvl", 60);
  EXPECT_TRUE(run.Has("{\"name\":\"on3a\",\"value\":\"1\"}"));
  EXPECT_TRUE(run.Has("{\"name\":\"gate\",\"value\":\"shut\"}"));
  run.data.Write("levels/world_1.lvl",
                 level + "\r\nNewTrigger\r\nEvent(levelstart())\r\n"
                         "Action(setentitypositiontoregion(3,3))\r\n"
                         "Action(setentitypositiontoregion(4,4))\r\n");
  run.Play("world_1.lvl", 60);
  EXPECT_TRUE(run.Has("{\"name\":\"gate\",\"value\":\"open\"}"));
  EXPECT_TRUE(run.Has("\"text\":\"The gate is open - both into the green area\""));

  // One player in the goal (region 1) is not enough; both end the level, and the ending shows
  // before the next level loads.
  run.data.Write("levels/world_1.lvl",
                 level + "\r\nNewTrigger\r\nEvent(levelstart())\r\n"
                         "Action(setentitypositiontoregion(4,1))\r\n");
  run.Play("world_1.lvl", 200);
  EXPECT_TRUE(run.Has("{\"name\":\"done\",\"value\":\"0\"}"));
  run.data.Write("levels/world_1.lvl",
                 level + "\r\nNewTrigger\r\nEvent(levelstart())\r\n"
                         "Action(setentitypositiontoregion(3,1))\r\n"
                         "Action(setentitypositiontoregion(4,1))\r\n");
  run.Play("world_1.lvl", 60);
  EXPECT_TRUE(run.Has("{\"name\":\"done\",\"value\":\"1\"}"));
  EXPECT_TRUE(run.Has("\"text\":\"Well done - together\""));
  EXPECT_TRUE(run.Has("\"levelPath\":\"levels\\\\world_1.lvl\""));
  run.Play("world_1.lvl", 200);
  EXPECT_TRUE(run.Has("\"levelPath\":\"levels\\\\world_2.lvl\""));
}

}  // namespace
}  // namespace tandem

#include <gtest/gtest.h>

#include <string>

#include "level/level_test_support.h"
#include "support/headless_run.h"
#include "support/read_dump.h"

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
  DumpJson dump;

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
    dump = support::ReadDump(data.Path() / "dump.json");
    ASSERT_TRUE(dump.is_object());
  }
  // The life left of the first on-screen message with this text; -1 when none shows it.
  int MessageLife(const std::string& text) const {
    for (const DumpJson& m : dump["messages"]) {
      if (m["text"] == text) return m["life"].get<int>();
    }
    return -1;
  }
  bool AnyMessageHas(const std::string& part) const {
    for (const DumpJson& m : dump["messages"]) {
      if (m["text"].get<std::string>().find(part) != std::string::npos) return true;
    }
    return false;
  }
  // True when a message, a tip or a window's label shows the text.
  bool Shows(const std::string& text) const {
    for (const char* list : {"messages", "tips"}) {
      for (const DumpJson& m : dump[list]) {
        if (m["text"] == text) return true;
      }
    }
    for (const DumpJson& w : dump["gui"]["windows"]) {
      for (const DumpJson& label : w["labels"]) {
        if (label["text"] == text) return true;
      }
    }
    return false;
  }
  bool HasWindow(const std::string& title) const {
    for (const DumpJson& w : dump["gui"]["windows"]) {
      if (w["title"] == title) return true;
    }
    return false;
  }
  // The value of the first variable of that name; "(none)" when there is none.
  std::string Var(const std::string& name) const {
    for (const DumpJson& v : dump["variables"]) {
      if (v["name"] == name) return v["value"].get<std::string>();
    }
    return "(none)";
  }
};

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
  EXPECT_EQ(run.MessageLife("start"), 1000 - 104) << "levelstart() in the 2nd evaluation";
  EXPECT_EQ(run.MessageLife("t100"), 1000 - 5) << "leveltime(100) in the 101st";
  EXPECT_EQ(run.MessageLife("late"), -1);
  EXPECT_GE(run.MessageLife("as"), 0);
  EXPECT_EQ(run.MessageLife("a"), -1);
  EXPECT_EQ(run.MessageLife("s"), -1);
  EXPECT_GE(run.MessageLife("entered"), 0) << "the falling box entered region 3";
  EXPECT_EQ(run.dump["levelFrame"], 105);
  EXPECT_EQ(run.dump["eventQueue"], DumpJson::array({"keyboardreleased()", "leveltime(105)"}));
}

TEST(TriggerLevel, StartNextWorldMovesFromWorld3ToWorld4) {
  LevelRun run;
  run.data.Write("levels/world_3.lvl",
                 LevelWith(Trigger("levelstart()", "startnextworld()")));
  run.data.Write("levels/world_4.lvl",
                 LevelWith(Trigger("levelstart()", "newvar(arrived,yes)") +
                           Trigger("leveltime(0)", "createtimer(9)")));
  run.Play("world_3.lvl", 10);
  EXPECT_EQ(run.dump["levelPath"], "levels\\world_4.lvl");
  EXPECT_EQ(run.Var("arrived"), "yes");
  // Loaded in evaluation 2: leveltime(0) seen in 3, the timer ticked in evaluations 3 to 10.
  EXPECT_EQ(run.dump["timers"], DumpJson::array({{{"id", 9}, {"ticks", 8}}}));
  EXPECT_EQ(run.dump["levelFrame"], 8);
}

TEST(TriggerLevel, AMissingNextWorldIsReportedFor200Frames) {
  for (int frames : {200, 201}) {
    LevelRun run;
    run.data.Write("levels/solo_7.lvl", LevelWith(Trigger("levelstart()", "startnextworld()")));
    run.Play("solo_7.lvl", frames);
    EXPECT_EQ(run.dump["levelPath"], "levels\\solo_7.lvl");
    // Added in evaluation 2 with life 200: 1 left after pass 200, gone after pass 201.
    EXPECT_EQ(run.MessageLife("levels\\solo_8.lvl not loaded."), frames == 200 ? 1 : -1);
    EXPECT_EQ(run.AnyMessageHas("not loaded."), frames == 200);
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
  EXPECT_EQ(run.dump["infoWindowY"], 16 + 30 * 102);
  EXPECT_TRUE(run.HasWindow("w29"));
  EXPECT_EQ(run.Var("p"), "var[p");
  EXPECT_TRUE(run.Shows("var[p"));
  EXPECT_EQ(run.Var("big"), "4294967294");
  EXPECT_TRUE(run.dump["triggers"]["list"].empty());  // every trigger deleted
  EXPECT_FALSE(run.Shows("never"));
  EXPECT_FALSE(support::HasNonFinite(run.dump));

  run.Play("ping.lvl", 301);
  EXPECT_EQ(run.dump["levelPath"], "levels\\pong.lvl");
  EXPECT_EQ(run.dump["levelFrame"], 0);

  run.Play("again.lvl", 301);
  EXPECT_EQ(run.dump["levelPath"], "levels\\again.lvl");
  EXPECT_EQ(run.dump["levelFrame"], 0);
}

TEST(TriggerLevel, TheFirstLevelOpensForTwoPadsAndEndsWithBothInTheGoal) {
  LevelRun run;
  run.Play("world_1.lvl", 40);
  EXPECT_TRUE(run.HasWindow("Tutorial"));
  EXPECT_TRUE(run.Shows("Gate: shut"));
  EXPECT_EQ(run.Var("gate"), "shut");
  EXPECT_TRUE(run.Shows("Player 1 rolls with the arrow keys - player 2 with A and D"));

  // Player 1 (entity 3) dropped onto the left pad (region 3) alone opens nothing; with player 2
  // (entity 4) on the right pad (region 4) the gate opens for good.
  const std::string level = run.data.Read("levels/world_1.lvl");
  run.data.Write("levels/world_1.lvl",
                 level + "\r\nNewTrigger\r\nEvent(levelstart())\r\n"
                         "Action(setentitypositiontoregion(3,3))\r\n");
  run.Play("world_1.lvl", 60);
  EXPECT_EQ(run.Var("on3a"), "1");
  EXPECT_EQ(run.Var("gate"), "shut");
  run.data.Write("levels/world_1.lvl",
                 level + "\r\nNewTrigger\r\nEvent(levelstart())\r\n"
                         "Action(setentitypositiontoregion(3,3))\r\n"
                         "Action(setentitypositiontoregion(4,4))\r\n");
  run.Play("world_1.lvl", 60);
  EXPECT_EQ(run.Var("gate"), "open");
  EXPECT_TRUE(run.Shows("The gate is open - both into the green area"));

  // One player in the goal (region 1) is not enough; both end the level, and the ending shows
  // before the next level loads.
  run.data.Write("levels/world_1.lvl",
                 level + "\r\nNewTrigger\r\nEvent(levelstart())\r\n"
                         "Action(setentitypositiontoregion(4,1))\r\n");
  run.Play("world_1.lvl", 200);
  EXPECT_EQ(run.Var("done"), "0");
  run.data.Write("levels/world_1.lvl",
                 level + "\r\nNewTrigger\r\nEvent(levelstart())\r\n"
                         "Action(setentitypositiontoregion(3,1))\r\n"
                         "Action(setentitypositiontoregion(4,1))\r\n");
  run.Play("world_1.lvl", 60);
  EXPECT_EQ(run.Var("done"), "1");
  EXPECT_TRUE(run.Shows("Well done - together"));
  EXPECT_EQ(run.dump["levelPath"], "levels\\world_1.lvl");
  run.Play("world_1.lvl", 200);
  EXPECT_EQ(run.dump["levelPath"], "levels\\world_2.lvl");
}

}  // namespace
}  // namespace tandem

/*
 * Checks how triggers are created, filled and read from a trigger file. Texts go to the trigger
 * that current points at, so NewTrigger must come before the texts meant for it. The slots of
 * events, conditions and actions count from 1 and have fixed numbers, and a text is cut to a
 * length that survives saving and reading. A trigger file feeds the same list line by line and is
 * charged against a byte budget held by the caller.
 */
#include "level/trigger.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"
#include "support/fake_platform.h"

namespace tandem {
namespace {

TEST(Trigger, NewTriggerStartsEmptyWithTheNextId) {
  Triggers triggers;
  AddEvent(triggers, "levelstart()");  // no trigger yet: nothing happens
  NewTrigger(triggers);
  NewTrigger(triggers);
  ASSERT_EQ(triggers.list.size(), 2u);
  EXPECT_EQ(triggers.list.front().id, 0);
  EXPECT_EQ(triggers.list.back().id, 1);
  EXPECT_EQ(triggers.current, std::prev(triggers.list.end()));
  EXPECT_EQ(triggers.triggerCount, 2);
  const Trigger& fresh = triggers.list.back();
  EXPECT_EQ(fresh.conditiontype, "or");
  EXPECT_EQ(fresh.events[1], "");
  EXPECT_EQ(fresh.actions[30], "");
  EXPECT_EQ(triggers.list.front().events[1], "");
}

TEST(Trigger, NewTriggerGoesRightAfterTheCurrentOne) {
  Triggers triggers;
  NewTrigger(triggers);
  NewTrigger(triggers);
  // With current moved back to trigger 0, the third trigger is inserted between 0 and 1. Ids
  // therefore tell the order of creation and not the place in the list.
  triggers.current = triggers.list.begin();
  NewTrigger(triggers);
  std::vector<int> ids;
  for (const Trigger& t : triggers.list) ids.push_back(t.id);
  EXPECT_EQ(ids, (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(triggers.current->id, 2);
}

TEST(Trigger, SlotsFillInOrderAndSurplusTextsAreDropped) {
  Triggers triggers;
  NewTrigger(triggers);
  // Events and conditions have ten slots each and actions have thirty, so the last text of each
  // loop finds no room and must leave the last slot as it is.
  for (int k = 1; k <= 11; ++k) AddEvent(triggers, "e" + std::to_string(k) + "()");
  for (int k = 1; k <= 11; ++k) AddCondition(triggers, "c" + std::to_string(k) + "()");
  for (int k = 1; k <= 31; ++k) AddAction(triggers, "a" + std::to_string(k) + "()");
  AddEvent(triggers, "");
  const Trigger& t = triggers.list.front();
  EXPECT_EQ(t.events[1], "e1()");
  EXPECT_EQ(t.events[10], "e10()");
  EXPECT_EQ(t.conditions[10], "c10()");
  EXPECT_EQ(t.actions[30], "a30()");
}

// A long text is cut when stored and keeps its closing ")", so a saved level reads back the same.
TEST(Trigger, LongTextsAreCutAndKeepTheirClosingParenthesis) {
  Triggers triggers;
  NewTrigger(triggers);
  const std::string tip = "createtip(" + std::string(3000, 'a') + ",10,1,1,1)";
  AddAction(triggers, tip);
  AddEvent(triggers, "levelstart" + std::string(3000, ' '));
  const Trigger& t = triggers.list.front();
  ASSERT_EQ(t.actions[1].size(), kMaxTriggerText);
  // The cut keeps the first kMaxTriggerText - 1 characters and sets a closing parenthesis in the
  // last place. As the kept part holds no other one, reading the saved line stops exactly there.
  EXPECT_EQ(t.actions[1], tip.substr(0, kMaxTriggerText - 1) + ")");
  EXPECT_EQ(CutTriggerText("Action(" + t.actions[1] + ")"), t.actions[1]);
  EXPECT_EQ(t.events[1].size(), kMaxTriggerText);
}

TEST(Trigger, IdsStayUniqueUpToTheLargestSixteenBitId) {
  Triggers triggers;
  for (int k = 0; k < kMaxTriggers; ++k) NewTrigger(triggers);
  EXPECT_EQ(triggers.list.back().id, kMaxTriggers - 1);
  // With the ids used up no trigger is added, and current is cleared as well. If current stayed on
  // the last trigger, the next action would be stored in a trigger it was not written for.
  NewTrigger(triggers);
  AddAction(triggers, "lost()");
  EXPECT_EQ(triggers.list.size(), static_cast<size_t>(kMaxTriggers));
  EXPECT_FALSE(triggers.HasCurrent());
  EXPECT_EQ(triggers.list.back().actions[1], "");
}

TEST(Trigger, TriggerTextRunsToTheFirstClosingParenthesis) {
  struct Case {
    const char* line;
    const char* text;
  };
  // The text starts after the first opening parenthesis and includes the first closing one. A text
  // with its own pair loses just the outer pair, deletethistrigger picks up the outer closing one,
  // and a tip holding (b) ends there.
  const Case cases[] = {
      {"Event(levelstart())", "levelstart()"},
      {"Event(timer(3,100))", "timer(3,100)"},
      {"Action(setvar(score,5))", "setvar(score,5)"},
      {"Action(deletethistrigger)", "deletethistrigger)"},
      {"Action(createtip(a (b) c,1,2,3,4))", "createtip(a (b)"},
      {"event without parentheses", ""},
      {"Action(open", ""},
      {"event) before (", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CutTriggerText(c.line), c.text) << c.line;
}

TEST(TriggerFile, BuildsTriggersFromItsLines) {
  support::TempDir dir;
  // The loadtrigger line names this very file, and like the Entity line it is passed over, so a
  // trigger file cannot load itself again and again.
  dir.Write("triggers.txt",
            "NewTrigger\r\nAction(createtip(Light on,100,255,255,0))\r\nAction(b())\r\n"
            "Action(c())\r\nloadtrigger(triggers.txt)\r\nEntity(1,1,2,box)\r\n"
            "NewTrigger\r\ntriggerconditiontype(AND)\r\nCondition(varvalue(x,1))\r\n"
            "Condition(eventful())\r\n");
  FileSystem files(dir.Path());
  Triggers triggers;
  uintmax_t budget = kMaxTextBytes;
  ASSERT_TRUE(LoadTriggerFile(files, triggers, "triggers.txt", budget));
  // The size of the file is taken off the caller's budget, so files loaded with the same variable
  // share one total.
  EXPECT_EQ(budget, kMaxTextBytes - std::filesystem::file_size(dir.Path() / "triggers.txt"));
  ASSERT_EQ(triggers.list.size(), 2u);
  const Trigger& first = triggers.list.front();
  EXPECT_EQ(first.conditiontype, "or");
  EXPECT_EQ(first.actions[1], "createtip(Light on,100,255,255,0)");
  EXPECT_EQ(first.actions[3], "c()");
  EXPECT_EQ(first.actions[4], "");
  const Trigger& second = triggers.list.back();
  EXPECT_EQ(second.conditiontype, "AND");
  EXPECT_EQ(second.conditions[1], "varvalue(x,1)");
  // This text stood on a Condition line just like varvalue(x,1), yet it is stored as an event:
  // here the text decides the slot, not the word in front of it.
  EXPECT_EQ(second.events[1], "eventful()");
  EXPECT_EQ(triggers.current, std::prev(triggers.list.end()));
}

// The level reader turns the refusal into the red message "<path>not found".
TEST(TriggerFile, MissingFileOrOneBeyondTheBudgetIsRefused) {
  support::TempDir dir;
  dir.Write("small.txt", "NewTrigger\r\n");
  FileSystem files(dir.Path());
  Triggers triggers;
  uintmax_t budget = kMaxTextBytes;
  EXPECT_FALSE(LoadTriggerFile(files, triggers, "missing.txt", budget));
  budget = 11;  // one byte short of the file
  EXPECT_FALSE(LoadTriggerFile(files, triggers, "small.txt", budget));
  // The file has 10 letters plus CR LF, 12 bytes in all. A refusal takes nothing off the budget
  // and adds no trigger.
  EXPECT_EQ(budget, 11u);
  EXPECT_TRUE(triggers.list.empty());
}

}  // namespace
}  // namespace tandem

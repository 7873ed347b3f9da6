#include "script/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/trigger.h"
#include "script/trigger_debug.h"
#include "script/variables.h"
#include "support/fake_platform.h"

namespace tandem {
namespace {

using support::FakePlatform;
using support::TempDir;

TEST(Messages, ColoursFallWithTheLifeAndTheElementGoesAtZero) {
  MessageBoard board;
  AddMessage(board, "hit", 100, 255, 0, 0);
  AddMessage(board, "long", 1000, 200, 100, 255);
  UpdateMessages(board);
  EXPECT_EQ(board.messages.front().red, 99);
  UpdateMessages(board);
  EXPECT_EQ(board.messages.front().red, 98);
  EXPECT_EQ(board.messages.front().life, 98);
  for (int k = 3; k <= 99; ++k) UpdateMessages(board);
  ASSERT_EQ(board.messages.size(), 2u);
  UpdateMessages(board);  // the hundredth
  ASSERT_EQ(board.messages.size(), 1u);

  // Life 1000: unchanged for 745 frames, then blue (255) starts to fall.
  Message& longLived = board.messages.front();
  for (int k = 101; k <= 745; ++k) UpdateMessages(board);
  EXPECT_EQ(longLived.blue, 255);
  UpdateMessages(board);
  EXPECT_EQ(longLived.blue, 254);
  EXPECT_EQ(longLived.red, 200);
}

TEST(Tips, AgeLikeMessagesAndThePulseSwingsBetweenMinusAndPlus25) {
  MessageBoard board;
  CreateTip(board, "tip", 2, 10, 10, 10);
  UpdateTips(board);
  EXPECT_EQ(board.tips.front().red, 1);
  UpdateTips(board);
  EXPECT_TRUE(board.tips.empty());

  int low = board.tipPulse, high = board.tipPulse;
  int turns = 0, previousStep = board.tipPulseStep;
  for (int k = 0; k < 400; ++k) {
    UpdateTips(board);
    low = std::min<int>(low, board.tipPulse);
    high = std::max<int>(high, board.tipPulse);
    if (board.tipPulseStep != previousStep) ++turns;
    previousStep = board.tipPulseStep;
  }
  EXPECT_EQ(low, -25);
  EXPECT_EQ(high, 25);
  EXPECT_GE(turns, 7);  // a full swing takes 100 frames
}

TEST(Tips, PulseColoursAreClampedAndTipsSlideIntoTheirPlaces) {
  TempDir dir;
  FakePlatform platform(dir.Path());
  MessageBoard board;
  CreateTip(board, "abcd", 1000, 250, 250, 250);  // text width 32 on the fake platform
  board.tipPulse = 25;
  DrawTips(platform, board, 1280, 1024);
  auto texts = platform.CallsOf("text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].x, 640 - 16);
  EXPECT_EQ(texts[0].y, 512 - 17);
  EXPECT_EQ(texts[0].color.r, 255);
  board.tipPulse = -25;
  platform.calls.clear();
  DrawTips(platform, board, 1280, 1024);
  EXPECT_EQ(platform.CallsOf("text")[0].color.g, 200);

  // A second tip: the first slides up 17 pixels one per frame, the new one appears in place.
  CreateTip(board, "ef", 1000, 0, 0, 0);
  platform.calls.clear();
  DrawTips(platform, board, 1280, 1024);
  texts = platform.CallsOf("text");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].y, 512 - 17 - 1);
  EXPECT_EQ(texts[1].y, 512 - 17 + 18);
  EXPECT_EQ(texts[1].color.r, 0);
  for (int k = 0; k < 20; ++k) DrawTips(platform, board, 1280, 1024);
  EXPECT_EQ(board.tips.front().y, 512 - 34);
  EXPECT_EQ(board.tips.back().y, 512 + 1);
}

TEST(TriggerDebug, ListsVariablesEventsAndEveryTriggerSlot) {
  TempDir dir;
  FakePlatform platform(dir.Path());
  Variables variables;
  NewVar(variables, "score", "7");
  Triggers triggers;
  NewTrigger(triggers);
  AddEvent(triggers, "levelstart()");
  AddEvent(triggers, "leveltime(5)");
  AddAction(triggers, "createtip(hi,100,1,1,1)");
  DrawTriggerDebug(platform, variables, {"leveltime(3)"}, triggers, 0, 100);

  struct Line {
    int x, y;
    std::string text;
  };
  const std::vector<Line> expected = {
      {0, 100, "vars"},
      {25, 116, "var(score) = 7"},
      {0, 141, "events"},
      {25, 157, "leveltime(3) (0)"},
      {0, 182, "triggers"},
      {25, 198, "trigger (0)"},
      {50, 214, "triggerevents"},
      {75, 230, "levelstart() (1)"},
      {75, 246, "leveltime(5) (2)"},
      {50, 262, "triggerconditions (or)"},
      {50, 278, "triggeractions"},
      {75, 294, "createtip(hi,100,1,1,1) (1)"},
  };
  const auto texts = platform.CallsOf("text");
  ASSERT_EQ(texts.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(texts[k].x, expected[k].x) << expected[k].text;
    EXPECT_EQ(texts[k].y, expected[k].y) << expected[k].text;
    EXPECT_EQ(texts[k].text, expected[k].text);
  }
}

}  // namespace
}  // namespace tandem

#include "script/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/trigger.h"
#include "script/message_drawing.h"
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

// A board refuses tips and messages past its capacities and says so once per kind; texts are cut
// when stored, never inside a UTF-8 character.
TEST(Messages, CapacitiesRefuseTheRestAndAreReportedOnce) {
  MessageBoard board;
  for (size_t k = 0; k < kMaxTips + 5; ++k) {
    EXPECT_EQ(CreateTip(board, "tip", 1000, 1, 1, 1), k < kMaxTips);
  }
  for (size_t k = 0; k < kMaxMessages + 5; ++k) AddMessage(board, "line", 1000, 1, 1, 1);
  EXPECT_EQ(board.tips.size(), kMaxTips);
  // The tips' report took a line; the messages' report comes beyond the capacity, so a full board
  // still shows why it refuses.
  ASSERT_EQ(board.messages.size(), kMaxMessages + 1);
  std::vector<std::string> reports;
  for (const Message& m : board.messages) {
    if (m.text != "line") reports.push_back(m.text);
  }
  EXPECT_EQ(reports, (std::vector<std::string>{LimitText(LimitKind::kTips),
                                               LimitText(LimitKind::kMessages)}));
  EXPECT_EQ(reports[0], "too many tips: at most 64, the rest is refused");
  ReportLimit(board, LimitKind::kTips);
  EXPECT_EQ(board.messages.size(), kMaxMessages + 1);

  MessageBoard fresh;
  // "é" takes two bytes; a cut at an odd length drops the whole character.
  const std::string wide(2 * kMaxShownText, 'x');
  std::string text = std::string(kMaxShownText - 1, 'a') + "\xC3\xA9" + "tail";
  AddMessage(fresh, text, 10, 1, 1, 1);
  CreateTip(fresh, wide, 10, 1, 1, 1);
  EXPECT_EQ(fresh.messages.front().text, std::string(kMaxShownText - 1, 'a'));
  EXPECT_EQ(fresh.tips.front().text.size(), kMaxShownText);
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
  TipPlaces places;
  CreateTip(board, "abcd", 1000, 250, 250, 250);  // text width 32 on the fake platform
  board.tipPulse = 25;
  DrawTips(platform, board, places, 1280, 1024);
  auto texts = platform.CallsOf("text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].x, 640 - 16);
  EXPECT_EQ(texts[0].y, 512 - 17);
  EXPECT_EQ(texts[0].color.r, 255);
  board.tipPulse = -25;
  platform.calls.clear();
  DrawTips(platform, board, places, 1280, 1024);
  EXPECT_EQ(platform.CallsOf("text")[0].color.g, 200);

  // A second tip: the first slides up 17 pixels one per frame, the new one appears in place.
  CreateTip(board, "ef", 1000, 0, 0, 0);
  platform.calls.clear();
  DrawTips(platform, board, places, 1280, 1024);
  texts = platform.CallsOf("text");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].y, 512 - 17 - 1);
  EXPECT_EQ(texts[1].y, 512 - 17 + 18);
  EXPECT_EQ(texts[1].color.r, 0);
  for (int k = 0; k < 20; ++k) DrawTips(platform, board, places, 1280, 1024);
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(FindTipPlace(places, board.tips.front().serial)->y, 512 - 34);
  EXPECT_EQ(FindTipPlace(places, board.tips.back().serial)->y, 512 + 1);
  // A tip that is gone takes its place with it.
  board.tips.pop_front();
  DrawTips(platform, board, places, 1280, 1024);
  EXPECT_EQ(places.size(), 1u);
}

// DrawMessages (x, y, lines): the message at position i of n is drawn at y + (lines - n + i) * 18,
// and only below y - 18, so the newest `lines` messages show with the newest lowest.
TEST(DrawMessages, NewestMessagesEighteenPixelsApartFromTheFirstLine) {
  struct Case {
    const char* label;
    int count, y, lines;
    std::vector<int> shownY;  // of the messages drawn, oldest first
    int firstShown;           // index of the oldest message drawn
  };
  const Case cases[] = {
      {"fewer than the lines sit at the bottom", 2, 100, 3, {118, 136}, 0},
      {"as many as the lines fill them", 3, 100, 3, {100, 118, 136}, 0},
      {"more than the lines: the oldest go", 5, 100, 3, {100, 118, 136}, 2},
      {"the game's own place", 30, 450, 25, {}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    FakePlatform platform(dir.Path());
    MessageBoard board;
    for (int k = 0; k < c.count; ++k) AddMessage(board, "m" + std::to_string(k), 50, 300, k, -4);
    DrawMessages(platform, board, 7, c.y, c.lines, false);
    const auto texts = platform.CallsOf("text");
    ASSERT_EQ(texts.size(), static_cast<size_t>(std::min(c.count, c.lines)));
    for (size_t k = 0; k < texts.size(); ++k) {
      const int index = c.firstShown + static_cast<int>(k);
      EXPECT_EQ(texts[k].text, "m" + std::to_string(index));
      EXPECT_EQ(texts[k].x, 7);
      EXPECT_EQ(texts[k].y, c.y + (c.lines - c.count + index) * 18);
      if (!c.shownY.empty()) {
        EXPECT_EQ(texts[k].y, c.shownY[k]);
      }
      // Channels are drawn limited to 0..255.
      EXPECT_EQ(texts[k].color.r, 255);
      EXPECT_EQ(texts[k].color.g, index);
      EXPECT_EQ(texts[k].color.b, 0);
    }
  }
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

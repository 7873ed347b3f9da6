#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "script/script_limits.h"

namespace tandem {

class Platform;

// A short coloured line at the left of the screen; fades out as its life runs out.
struct Message {
  std::string text;
  int32_t life = 0;
  int16_t red = 0, green = 0, blue = 0;
};

// A larger pulsing line in the middle of the screen.
struct Tip {
  std::string text;
  int32_t life = 0;
  int16_t red = 0, green = 0, blue = 0;  // base colour
  int64_t serial = 0;  // names the tip to the drawing, which keeps where it shows it
};

struct MessageBoard {
  std::list<Message> messages;
  std::list<Tip> tips;
  int16_t tipPulse = 1;         // shared brightness swing of all tips, -25 ... 25
  int16_t tipPulseStep = 1;
  int64_t nextTipSerial = 1;
  uint32_t limitsReported = 0;  // one bit per LimitKind already reported in this level
};

// Where the drawing shows a tip. It slides one pixel per frame towards the tip's line, so it is
// the presentation's to keep: a frame that is not drawn leaves the board as it is.
struct TipPlace {
  int64_t serial = 0;
  int16_t x = 0, y = 0;  // y is 0 until the first drawing
  int32_t width = -1;    // the text's width in the message font, measured at the first drawing
};
using TipPlaces = std::vector<TipPlace>;

// The place of the tip with this serial, or none before its first drawing.
const TipPlace* FindTipPlace(const TipPlaces& places, int64_t serial);

inline constexpr int kTipLineHeight = 35;

// Appends an on-screen message with its text cut at kMaxShownText; false (nothing added) when
// kMaxMessages are shown already.
bool AddMessage(MessageBoard& board, const std::string& text, int32_t life, int16_t red,
                int16_t green, int16_t blue);
// Appends a tip with its text cut at kMaxShownText; false when kMaxTips are shown already.
bool CreateTip(MessageBoard& board, const std::string& text, int32_t life, int16_t red,
               int16_t green, int16_t blue);
// The red message of a limit, once per level (ClearWorld forgets what was reported). It has room
// of its own beyond kMaxMessages, so a full board still says why it refuses.
void ReportLimit(MessageBoard& board, LimitKind kind);

// One level frame of the messages: life runs down, colours fade with it, dead ones go.
void UpdateMessages(MessageBoard& board);
// The same for the tips, then the pulse moves one step.
void UpdateTips(MessageBoard& board);

// The tips as a centred column, each sliding one pixel per frame towards its place. True when a
// tip was drawn: the rest of the frame's 2D pass then draws its text transparent.
// places keeps the tips' positions from frame to frame.
bool DrawTips(Platform& platform, const MessageBoard& board, TipPlaces& places, double screenWidth,
              double screenHeight);

}  // namespace tandem

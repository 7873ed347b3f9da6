/*
 * Keeps the board's messages and tips from creation to removal and draws the tips. AddMessage and
 * CreateTip append until a cap is reached and then turn to ReportLimit, which puts a red line
 * among the messages. The update functions age both lists through AgeAll, and an element leaves
 * when its life reaches 0. DrawTips only reads the board; where each tip stands lives in the
 * caller's places, matched by serial.
 */
#include "script/messages.h"

#include <algorithm>
#include <utility>

#include "physics/vec2.h"
#include "platform/platform.h"

namespace tandem {

namespace {

constexpr int16_t kPulseLimit = 24;

uint8_t Channel(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// Every channel above the remaining life drops to it, so the last 255 frames fade to black.
template <typename Element>
void AgeAll(std::list<Element>& elements) {
  for (auto it = elements.begin(); it != elements.end();) {
    Element& e = *it;
    // At INT32_MIN another decrement would overflow, so life stays there; such an element is
    // erased below like any with life 0 or less.
    if (e.life > INT32_MIN) e.life -= 1;
    if (e.red > e.life) e.red = static_cast<int16_t>(e.life);
    if (e.green > e.life) e.green = static_cast<int16_t>(e.life);
    if (e.blue > e.life) e.blue = static_cast<int16_t>(e.life);
    it = e.life <= 0 ? elements.erase(it) : std::next(it);
  }
}

int16_t StepTowards(int16_t from, int to) {
  if (from < to) return static_cast<int16_t>(from + 1);
  if (from > to) return static_cast<int16_t>(from - 1);
  return from;
}

}  // namespace

bool AddMessage(MessageBoard& board, const std::string& text, int32_t life, int16_t red,
                int16_t green, int16_t blue) {
  // Limit reports share this list and can lift it above kMaxMessages, so the test has to be >= and
  // not ==.
  if (board.messages.size() >= kMaxMessages) {
    ReportLimit(board, LimitKind::kMessages);
    return false;
  }
  board.messages.push_back({CutText(text, kMaxShownText), life, red, green, blue});
  return true;
}

bool CreateTip(MessageBoard& board, const std::string& text, int32_t life, int16_t red,
               int16_t green, int16_t blue) {
  if (board.tips.size() >= kMaxTips) {
    ReportLimit(board, LimitKind::kTips);
    return false;
  }
  board.tips.push_back({CutText(text, kMaxShownText), life, red, green, blue, board.nextTipSerial++});
  return true;
}

void ReportLimit(MessageBoard& board, LimitKind kind) {
  const uint32_t bit = 1u << static_cast<unsigned>(kind);
  if ((board.limitsReported & bit) != 0) return;
  // Marked before the room check: a repeated refusal of the same kind ends at the bit test above,
  // whether or not its line found room.
  board.limitsReported |= bit;
  // Each kind is reported at most once per level, and a level's reports outlive it only while
  // they fade: the board holds at most this many more lines.
  if (board.messages.size() >= kMaxMessages + 2 * static_cast<size_t>(LimitKind::kCount)) return;
  board.messages.push_back({LimitText(kind), 1000, 255, 0, 0});
}

void UpdateMessages(MessageBoard& board) { AgeAll(board.messages); }

void UpdateTips(MessageBoard& board) {
  AgeAll(board.tips);
  // At 25 the step flips to -1 and the pulse moves to 24 in the same call. That is back inside the
  // limit, so the next call doesn't flip it again.
  if (board.tipPulse > kPulseLimit || board.tipPulse < -kPulseLimit) {
    board.tipPulseStep = static_cast<int16_t>(-board.tipPulseStep);
  }
  board.tipPulse = static_cast<int16_t>(board.tipPulse + board.tipPulseStep);
}

const TipPlace* FindTipPlace(const TipPlaces& places, int64_t serial) {
  for (const TipPlace& place : places) {
    if (place.serial == serial) return &place;
  }
  return nullptr;
}

bool DrawTips(Platform& platform, const MessageBoard& board, TipPlaces& places, double screenWidth,
              double screenHeight) {
  const int n = static_cast<int>(std::min<size_t>(board.tips.size(), 1000000));
  int i = 0;
  // The places of the tips on the board, in board order; those of tips gone are dropped.
  TipPlaces next;
  next.reserve(board.tips.size());
  for (const Tip& tip : board.tips) {
    const TipPlace* before = FindTipPlace(places, tip.serial);
    // A known tip brings its measured width along, so its text is measured once; -1 asks for the
    // measurement.
    TipPlace place = before != nullptr ? *before : TipPlace{tip.serial, 0, 0, -1};
    if (place.width < 0) place.width = platform.TextWidth(tip.text, FontId::kMessage);
    const int tx = RoundToInt(screenWidth / 2) - place.width / 2;
    // Two tips on a height of 600 aim at 266 and 301. A third moves the targets to 249, 284 and
    // 319, and the older two slide up 17 pixels over as many drawings.
    const int ty = RoundToInt(screenHeight / 2) + i * kTipLineHeight - n * 17;
    if (place.y == 0) {
      place.x = static_cast<int16_t>(tx);
      place.y = static_cast<int16_t>(ty);
    }
    place.x = StepTowards(place.x, tx);
    place.y = StepTowards(place.y, ty);
    next.push_back(place);
    const int pulse = 2 * board.tipPulse;
    const Color color{Channel(tip.red + pulse), Channel(tip.green + pulse),
                      Channel(tip.blue + pulse)};
    platform.DrawText(place.x, place.y, tip.text, color, kBlack, true, FontId::kMessage);
    ++i;
  }
  // Runs with no tips too, which empties places.
  places = std::move(next);
  return n > 0;
}

}  // namespace tandem

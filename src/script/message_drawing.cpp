/*
 * Stacks the board's messages as text lines that end at a fixed bottom line, walking from oldest
 * to newest and passing over those too old to fit.
 */
#include "script/message_drawing.h"

#include <algorithm>

#include "script/messages.h"

namespace tandem {

void DrawMessages(Platform& platform, const MessageBoard& board, int x, int y, int lines,
                  bool transparent) {
  constexpr int kLineHeight = 18;
  constexpr Color kBackground{0, 0, 0};
  const int n = static_cast<int>(board.messages.size());
  int i = 0;
  for (const Message& message : board.messages) {
    const int lineY = y + (lines - n + i) * kLineHeight;
    ++i;
    if (lineY <= y - kLineHeight) continue;
    const Color colour{static_cast<uint8_t>(std::clamp<int>(message.red, 0, 255)),
                       static_cast<uint8_t>(std::clamp<int>(message.green, 0, 255)),
                       static_cast<uint8_t>(std::clamp<int>(message.blue, 0, 255))};
    platform.DrawText(x, lineY, message.text, colour, kBackground, transparent);
  }
}

}  // namespace tandem

#pragma once

#include <cstdint>
#include <list>
#include <string>

namespace tandem {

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
  int16_t red = 0, green = 0, blue = 0;
  int16_t x = 0, y = 0;
};

struct MessageBoard {
  std::list<Message> messages;
  std::list<Tip> tips;
  int16_t tipPulse = 1;
  int16_t tipPulseStep = 1;
};

// Appends an on-screen message.
void AddMessage(MessageBoard& board, const std::string& text, int32_t life, int16_t red,
                int16_t green, int16_t blue);

}  // namespace tandem

#include "script/messages.h"

namespace tandem {

void AddMessage(MessageBoard& board, const std::string& text, int32_t life, int16_t red,
                int16_t green, int16_t blue) {
  board.messages.push_back({text, life, red, green, blue});
}

}  // namespace tandem

#pragma once

#include "platform/platform.h"

namespace tandem {

struct MessageBoard;

// The newest `lines` messages, 18 pixels apart, the newest lowest, from line y down (2D pass): on
// black, or transparent once a tip is on screen.
void DrawMessages(Platform& platform, const MessageBoard& board, int x, int y, int lines,
                  bool transparent);

}  // namespace tandem

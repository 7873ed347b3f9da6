#pragma once

#include "platform/platform.h"

namespace tandem {

struct MessageBoard;

// The newest `lines` messages, 18 pixels apart, the newest lowest, from line y down (2D pass).
void DrawMessages(Platform& platform, const MessageBoard& board, int x, int y, int lines);

}  // namespace tandem

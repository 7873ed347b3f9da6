#pragma once

#include <string>

namespace tandem::support {

// A level text: both players and `boxes` braced 50 x 50 boxes stacked in columns above a floor at
// y = 1000, between walls at x = 0 and x = width.
std::string PileLevelText(int boxes, int width);

}  // namespace tandem::support

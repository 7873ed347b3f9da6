#pragma once

#include "gameplay/view_projection.h"
#include "platform/platform.h"

namespace tandem {

// Draws an image through projected corners less the camera position; reversed draws the corners
// in the order 2, 1, 4, 3 so that the mirror image of a culled quad shows.
void DrawProjectedQuad(Platform& platform, const View& view, int image, const QuadCorners& quad,
                       int alpha, bool reversed = false);

}  // namespace tandem

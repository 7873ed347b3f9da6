#pragma once

#include "render/view.h"

namespace tandem {

class TrailList;

// Draws the segments of every trail, the newest most opaque.
void DrawTrails(Platform& platform, const View& view, const TrailList& trails);

}  // namespace tandem

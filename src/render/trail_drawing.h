#pragma once

#include "render/view.h"

namespace tandem {

class TrailList;
struct PositionSources;

// Ages every trail by one frame towards its anchor and draws its segments, the newest most
// opaque; a trail whose anchor has gone is removed instead.
void DrawTrails(Platform& platform, const View& view, TrailList& trails,
                const PositionSources& sources);

}  // namespace tandem

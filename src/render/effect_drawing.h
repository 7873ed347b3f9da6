#pragma once

#include "render/view.h"

namespace tandem {

class EffectList;
struct EffectParticleTable;

// Every effect sprite, zoomed, turned and faded by its remaining life, then every live effect
// particle at full size; image numbers are effectBase plus the record's effect image.
void DrawEffects(Platform& platform, const View& view, int effectBase, const EffectList& effects,
                 const EffectParticleTable& particles);

}  // namespace tandem

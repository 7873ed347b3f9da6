#pragma once

#include "physics/world.h"

namespace tandem {

struct Camera;
class Random;

// The rippling surface lines of water spaces and portals, once per frame: Oscillate, Couple, then
// Grow twice. Fixed nodes (a portal's two ends) are held at their rest position.
void UpdateSurfaces(World& world, const Camera& camera, Random& random);
// Each node swings about its rest position and is damped; inner portal nodes shimmer.
void Oscillate(World& world, Random& random);
// Neighbours pull each other along their swing direction; bodies inside a node's reach drag it.
void Couple(World& world);
// Water chains grow towards the view's edges (with a 300-pixel margin) by one node per end and
// visit, and lose ends that left it; a lone node slides along its line towards the view. Portal
// chains never change.
void Grow(World& world, const Camera& camera);

}  // namespace tandem

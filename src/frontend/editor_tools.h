#pragma once

#include <cstdint>
#include <string>

#include "frontend/editor_state.h"
#include "physics/vec2.h"

namespace tandem {

struct EditorContext;

// Snaps a world point to the nearest grid point.
Vec2 SnapToGrid(Vec2 point, int32_t grid);

// Places an object of the tool's kind: from the press point a to the release point b (both
// snapped). Boxes, planks and regions span a-b when it is at least a grid step wide and high,
// wheels take |b - a| as their radius, half-spaces and water lines run along a-b; a click gives
// the default size. A light or marker goes on the body under a: a second light cycles its
// colour, then removes it; a second marker removes it. A player that exists already moves to a.
// Returns what it did, for the message line, or "" when nothing was placed.
std::string PlaceObject(const EditorContext& ctx, EditorTool tool, Vec2 a, Vec2 b);

// The object under a world point: bodies first (the one drawn last wins), then portals, the
// handles of half-spaces and water lines, then regions. tolerance is in world pixels.
EditorSelection PickObject(const EditorContext& ctx, Vec2 point, double tolerance);

// Moves the selection by delta. Bodies move their particles; lines their point.
void MoveSelection(const EditorContext& ctx, Vec2 delta);

// Turns the selection by degrees (clockwise on screen) about its centre; regions do not turn.
void RotateSelection(const EditorContext& ctx, double degrees);

// Removes the selection with what hangs on it, through the canonical text; false when nothing is
// selected.
bool DeleteSelection(const EditorContext& ctx);

// Joins the bodies in slots a and b with a world-owned constraint between their nearest
// particles. False when they are the same or one is missing.
bool BindBodies(const EditorContext& ctx, int32_t a, int32_t b);

}  // namespace tandem

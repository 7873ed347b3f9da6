/*
 * Carries out the editor's tools on the live world and level objects. PlaceObject makes objects
 * from the two ends of a drag and returns a status text, while PickObject turns a point into a
 * selection that the move and turn functions check again before use. Changes of place or shape are
 * followed by UpdateBounds. Deleting takes another path: the level is written as text, the
 * object's lines are removed, and the level is rebuilt from the result.
 */
#include "frontend/editor_tools.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "frontend/editor.h"
#include "frontend/editor_context.h"
#include "frontend/editor_level_text.h"
#include "frontend/nth_of.h"
#include "level/level_reader.h"
#include "physics/construction.h"
#include "physics/geometry.h"
#include "physics/integration.h"
#include "physics/rotate_point.h"

namespace tandem {

namespace {

constexpr int32_t kBoxSize = 50;
constexpr int32_t kPlankWidth = 200, kPlankHeight = 25;
constexpr int32_t kWheelRadius = 50, kWheelPoints = 16;
constexpr int32_t kRegionSize = 100;
constexpr int32_t kPortalLength = 150, kPortalGap = 300;
constexpr double kLightRange = 300.0, kLightRad = 100.0;
constexpr int kLightColours = 4;  // green, red, blue, purple from lightBase
constexpr float kStiffness = 1.0f;
// The shipped levels' player bodies: friction 3 and soft sides (stiffness 0.01), braced by the
// world entity.
constexpr double kPlayerFriction = 3.0, kPlayerStiffness = 0.01;
constexpr const char* kWaterColour = "lightblue";

// The corners of a drag, or a default size from a when the drag is shorter than a grid step.
void Span(Vec2 a, Vec2 b, int32_t grid, int32_t width, int32_t height, int32_t& x1, int32_t& y1,
          int32_t& x2, int32_t& y2) {
  // Both sides must reach a grid step, so with grid 25 a 300 by 10 drag also falls back to the
  // default size from a. Otherwise the corners are sorted, whichever way the drag went: (100, 80)
  // to (50, 200) gives 50, 80, 100, 200.
  if (std::fabs(b.x - a.x) >= grid && std::fabs(b.y - a.y) >= grid) {
    x1 = RoundToInt(std::min(a.x, b.x));
    y1 = RoundToInt(std::min(a.y, b.y));
    x2 = RoundToInt(std::max(a.x, b.x));
    y2 = RoundToInt(std::max(a.y, b.y));
    return;
  }
  x1 = RoundToInt(a.x);
  y1 = RoundToInt(a.y);
  x2 = x1 + width;
  y2 = y1 + height;
}

// The direction of a drag, or along +x for a click.
Vec2 Direction(Vec2 a, Vec2 b) {
  const Vec2 d = b - a;
  // A click leaves a vector of almost no length, which has no usable direction to normalize.
  if (Length(d) < 1.0) return {1.0, 0.0};
  return Normalize(d);
}

// Slots run from 1 to entityCount and are tried from the last down, so where bodies overlap the
// highest slot is picked.
Entity* BodyAt(World& world, Vec2 point) {
  for (int k = world.entityCount; k >= 1; --k) {
    if (PointInBody(world.entities[k], RoundToInt(point.x), RoundToInt(point.y))) {
      return &world.entities[k];
    }
  }
  return nullptr;
}

Entity* EntityOfType(World& world, const std::string& type) {
  for (int k = world.entityCount; k >= 1; --k) {
    if (world.entities[k].type == type) return &world.entities[k];
  }
  return nullptr;
}

// Both p and oldp shift by the same delta, so the move leaves their difference unchanged. The
// entity's bounds are not touched here; callers follow with UpdateBounds.
void MoveEntity(World& world, const Entity& entity, Vec2 delta) {
  for (int k = 1; k <= world.particleCount; ++k) {
    Particle& p = world.particles[k];
    if (p.parent != &entity) continue;
    p.p += delta;
    p.oldp += delta;
  }
}

double SegmentDistance(Vec2 point, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const double length2 = Dot(ab, ab);
  // t is the point's projection along the segment, held to 0..1 so that past an end the distance
  // is taken to that end. From (0, 0) to (10, 0), point (5, 3) gives t 0.5 and distance 3; point
  // (13, 4) gives 1.3, held to 1, and distance 5.
  double t = length2 > 0.0 ? Dot(point - a, ab) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return Length(point - (a + ab * t));
}

std::string PlacePlayer(const EditorContext& ctx, const char* type, Vec2 a) {
  World& world = ctx.frontend.world;
  if (Entity* existing = EntityOfType(world, type)) {
    // A further click with the same player tool moves the existing body instead of adding one. Its
    // min corner lands on a, where a new body has its first corner too.
    MoveEntity(world, *existing, a - existing->min);
    UpdateBounds(world);
    return std::string(type) + " moved";
  }
  const int32_t x = RoundToInt(a.x), y = RoundToInt(a.y);
  Entity* body =
      CreateBox(world, x, y, x + kBoxSize, y + kBoxSize, 1, kPlayerFriction, kPlayerStiffness, 1);
  if (body == nullptr) return "";
  body->type = type;
  return std::string(type) + " placed";
}

// Each call takes the body's first light one step on: none, base, base + 1, base + 2, base + 3,
// then removed. An image outside those four is removed at once. The function returns right after
// erase, as the iterator is no longer valid.
std::string ToggleLight(const EditorContext& ctx, Entity& body) {
  LevelObjects& level = ctx.level;
  const int32_t base = ctx.frontend.images.lightBase;
  for (auto it = level.lights.begin(); it != level.lights.end(); ++it) {
    if (it->parent != &body) continue;
    const int32_t colour = it->image - base;
    if (colour >= 0 && colour + 1 < kLightColours) {
      it->image += 1;
      return "light colour changed";
    }
    level.lights.erase(it);
    return "light removed";
  }
  Light* light =
      CreateLight(ctx.frontend.world, level, base, kLightRange, kLightRad, "green", body.id);
  return light != nullptr ? "light placed" : "";
}

std::string ToggleMarker(const EditorContext& ctx, Entity& body) {
  LevelObjects& level = ctx.level;
  for (auto it = level.markers.begin(); it != level.markers.end(); ++it) {
    if (it->entity != &body) continue;
    level.markers.erase(it);
    return "marker removed";
  }
  CreateMarker(level, ctx.frontend.images.effectBase, body, 0);
  return "marker placed";
}

std::string PlacePortals(World& world, Vec2 a, Vec2 b) {
  Vec2 end = b;
  // A click gives no second end, so the portal then runs 150 along +y. The partner is the same
  // segment moved 300 along +x.
  if (Length(b - a) < 1.0) end = a + Vec2{0.0, static_cast<double>(kPortalLength)};
  const int32_t x1 = RoundToInt(a.x), y1 = RoundToInt(a.y);
  const int32_t x2 = RoundToInt(end.x), y2 = RoundToInt(end.y);
  Portal* first = CreatePortal(world, x1, y1, x2, y2);
  // The second is read after the first, so only it can name its partner in the file.
  Portal* second = CreatePortal(world, x1 + kPortalGap, y1, x2 + kPortalGap, y2);
  if (first == nullptr || second == nullptr) return "";
  second->connected = first;
  return "portals placed";
}

}  // namespace

Vec2 SnapToGrid(Vec2 point, int32_t grid) {
  // A grid of 1 or less means whole pixels, which also keeps 0 out of the division. With grid 25,
  // 37 is 1.48 steps and goes to 25, while 38 is 1.52 and goes to 50.
  if (grid <= 1) return {std::round(point.x), std::round(point.y)};
  return {std::round(point.x / grid) * grid, std::round(point.y / grid) * grid};
}

std::string PlaceObject(const EditorContext& ctx, EditorTool tool, Vec2 a, Vec2 b) {
  World& world = ctx.frontend.world;
  const int32_t grid = ctx.editor.grid;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string done;
  switch (tool) {
    case EditorTool::kBox:
    case EditorTool::kPlank: {
      const bool plank = tool == EditorTool::kPlank;
      Span(a, b, grid, plank ? kPlankWidth : kBoxSize, plank ? kPlankHeight : kBoxSize, x1, y1, x2,
           y2);
      if (Entity* body = CreateBox(world, x1, y1, x2, y2, 1, 1.0, 1.0, 1)) {
        body->type = plank ? "strap" : "box";
        done = plank ? "plank placed" : "box placed";
      }
      break;
    }
    case EditorTool::kWheel: {
      const int32_t radius = std::max(RoundToInt(Length(b - a)), grid);
      // The drag length becomes the radius once it reaches a grid step: at grid 25 a drag of 40
      // gives 40, and one of 10 gives kWheelRadius, 50.
      const bool dragged = Length(b - a) >= grid;
      if (CreateWheel(world, RoundToInt(a.x), RoundToInt(a.y), dragged ? radius : kWheelRadius,
                      kWheelPoints, 1.0, 1.0) != nullptr) {
        done = "wheel placed";
      }
      break;
    }
    case EditorTool::kPoisonBox:
      if (CreatePoisonBox(world, RoundToInt(a.x), RoundToInt(a.y)) != nullptr) {
        done = "poison box placed";
      }
      break;
    case EditorTool::kPlayer1:
      done = PlacePlayer(ctx, "player", a);
      break;
    case EditorTool::kPlayer2:
      done = PlacePlayer(ctx, "player2", a);
      break;
    case EditorTool::kHalfSpace: {
      const Vec2 v = Direction(a, b);
      if (HalfSpace* h = CreateHalfSpace(world, RoundToInt(a.x), RoundToInt(a.y),
                                         static_cast<float>(v.x), static_cast<float>(v.y))) {
        h->type = "grass";
        done = "ground placed";
      }
      break;
    }
    case EditorTool::kWaterSpace: {
      const Vec2 v = Direction(a, b);
      WaterSpace* w = CreateWaterSpace(world, RoundToInt(a.x), RoundToInt(a.y),
                                       static_cast<float>(v.x), static_cast<float>(v.y), 0.05f);
      if (w != nullptr) {
        w->a = {0.0, F32(-0.02)};
        w->type = kWaterColour;
        CreateSurfaceNode(world, w->p.x, w->p.y, -w->v.y, w->v.x, w->type, nullptr, nullptr);
        done = "water placed";
      }
      break;
    }
    case EditorTool::kPortal:
      done = PlacePortals(world, a, b);
      break;
    case EditorTool::kRegion:
      Span(a, b, grid, kRegionSize, kRegionSize, x1, y1, x2, y2);
      if (CreateRegion(ctx.level, x1, y1, x2, y2) == nullptr) {
        return "a level holds at most " + std::to_string(kMaxRegions) + " regions";
      }
      done = "region placed";
      break;
    case EditorTool::kLight:
    case EditorTool::kMarker: {
      Entity* body = BodyAt(world, a);
      if (body == nullptr) return "a light or marker goes on a body";
      done = tool == EditorTool::kLight ? ToggleLight(ctx, *body) : ToggleMarker(ctx, *body);
      break;
    }
    case EditorTool::kSelect:
    case EditorTool::kBind:
    case EditorTool::kDelete:
      break;
  }
  UpdateBounds(world);
  return done;
}

// Tries bodies, portals, half-spaces, water spaces and regions in that order and the first hit
// wins, so a region, which covers an area, does not hide what stands in it. For entities the index
// is the slot, otherwise the 1-based place in the list, as RemoveFromLevelText counts it.
EditorSelection PickObject(const EditorContext& ctx, Vec2 point, double tolerance) {
  World& world = ctx.frontend.world;
  if (Entity* body = BodyAt(world, point)) {
    return {EditorPick::kEntity, static_cast<int32_t>(body - &world.entities[0])};
  }
  int32_t index = 0;
  for (const Portal& portal : world.portals) {
    ++index;
    if (SegmentDistance(point, {portal.x1, portal.y1}, {portal.x2, portal.y2}) <= tolerance) {
      return {EditorPick::kPortal, index};
    }
  }
  index = 0;
  for (const HalfSpace& h : world.halfSpaces) {
    ++index;
    if (Length(point - h.p) <= 2 * tolerance) return {EditorPick::kHalfSpace, index};
  }
  index = 0;
  for (const WaterSpace& w : world.waterSpaces) {
    ++index;
    if (Length(point - w.p) <= 2 * tolerance) return {EditorPick::kWaterSpace, index};
  }
  index = 0;
  for (const Region& r : ctx.level.regions) {
    ++index;
    // The min edges belong to the region and the max edges do not, so where one region ends and
    // the next begins only the next is hit.
    if (r.minx <= point.x && point.x < r.maxx && r.miny <= point.y && point.y < r.maxy) {
      return {EditorPick::kRegion, index};
    }
  }
  return {};
}

void MoveSelection(const EditorContext& ctx, Vec2 delta) {
  World& world = ctx.frontend.world;
  const EditorSelection& s = ctx.editor.selection;
  switch (s.kind) {
    case EditorPick::kNone:
      return;
    case EditorPick::kEntity:
      // The selection may outlive its object, so the index is checked before use; the other kinds
      // rely on the null test after NthOf.
      if (s.index >= 1 && s.index <= world.entityCount) {
        MoveEntity(world, world.entities[s.index], delta);
      }
      break;
    case EditorPick::kHalfSpace:
      if (HalfSpace* h = NthOf(world.halfSpaces, s.index)) h->p += delta;
      break;
    case EditorPick::kWaterSpace:
      if (WaterSpace* w = NthOf(world.waterSpaces, s.index)) w->p += delta;
      break;
    case EditorPick::kPortal:
      if (Portal* p = NthOf(world.portals, s.index)) {
        p->x1 += delta.x;
        p->x2 += delta.x;
        p->y1 += delta.y;
        p->y2 += delta.y;
      }
      break;
    case EditorPick::kRegion:
      if (Region* r = NthOf(ctx.level.regions, s.index)) {
        // The delta is rounded once, not each edge by itself, so width and height stay the same.
        const int32_t dx = RoundToInt(delta.x), dy = RoundToInt(delta.y);
        r->minx += dx;
        r->maxx += dx;
        r->miny += dy;
        r->maxy += dy;
      }
      break;
  }
  UpdateBounds(world);
}

void RotateSelection(const EditorContext& ctx, double degrees) {
  World& world = ctx.frontend.world;
  const EditorSelection& s = ctx.editor.selection;
  // Turns a vector about the origin: v changes while the object's p stays put.
  const auto turn = [degrees](Vec2 v) { return RotatePoint(v.x, v.y, 0.0, 0.0, degrees); };
  switch (s.kind) {
    case EditorPick::kNone:
    case EditorPick::kRegion:
      return;
    case EditorPick::kEntity: {
      if (s.index < 1 || s.index > world.entityCount) return;
      const Entity& body = world.entities[s.index];
      // The centre is copied before the particles move, so that all of them turn about one point.
      const Vec2 c = body.center;
      for (int k = 1; k <= world.particleCount; ++k) {
        Particle& p = world.particles[k];
        if (p.parent != &body) continue;
        p.p = RotatePoint(p.p.x, p.p.y, c.x, c.y, degrees);
        p.oldp = RotatePoint(p.oldp.x, p.oldp.y, c.x, c.y, degrees);
      }
      break;
    }
    case EditorPick::kHalfSpace:
      if (HalfSpace* h = NthOf(world.halfSpaces, s.index)) h->v = turn(h->v);
      break;
    case EditorPick::kWaterSpace:
      if (WaterSpace* w = NthOf(world.waterSpaces, s.index)) w->v = turn(w->v);
      break;
    case EditorPick::kPortal:
      if (Portal* p = NthOf(world.portals, s.index)) {
        // The portal turns about its midpoint, taken before either end is overwritten: (0, 0) to
        // (0, 150) turned by 90 degrees has its ends at x -75 and 75, both at y 75.
        const Vec2 c{(p->x1 + p->x2) / 2, (p->y1 + p->y2) / 2};
        const Vec2 a = RotatePoint(p->x1, p->y1, c.x, c.y, degrees);
        const Vec2 b = RotatePoint(p->x2, p->y2, c.x, c.y, degrees);
        p->x1 = a.x;
        p->y1 = a.y;
        p->x2 = b.x;
        p->y2 = b.y;
      }
      break;
  }
  UpdateBounds(world);
}

bool DeleteSelection(const EditorContext& ctx) {
  World& world = ctx.frontend.world;
  EditorSelection& s = ctx.editor.selection;
  if (s.kind == EditorPick::kNone) return false;
  int32_t name = s.index;
  if (s.kind == EditorPick::kEntity) {
    if (s.index < 1 || s.index > world.entityCount) return false;
    // The level text names an entity by id, not by slot, so the slot is translated while the world
    // still holds the body.
    name = world.entities[s.index].id;
  }
  const std::string text = RemoveFromLevelText(EditedLevelText(ctx), s.kind, name);
  // After the rebuild the old index could name another object, so the selection is cleared first.
  s = {};
  return RebuildLevel(ctx, text);
}

bool BindBodies(const EditorContext& ctx, int32_t a, int32_t b) {
  World& world = ctx.frontend.world;
  if (a == b || a < 1 || b < 1 || a > world.entityCount || b > world.entityCount) return false;
  Particle* best1 = nullptr;
  Particle* best2 = nullptr;
  double best = std::numeric_limits<double>::max();
  for (Particle* p : world.entities[a].particles) {
    for (Particle* q : world.entities[b].particles) {
      const double d = Length(p->p - q->p);
      // Each particle of one body is compared with each of the other; on a tie the strict test
      // keeps the pair found first.
      if (d < best) {
        best = d;
        best1 = p;
        best2 = q;
      }
    }
  }
  if (best1 == nullptr) return false;
  // The constraint is given to the world entity, not to either body. Deleting a body still takes
  // it along, since RemoveFromLevelText also matches constraints by particle id.
  return CreateConstraint(world, &world.WorldEntity(), best1, best2, kStiffness) != nullptr;
}

}  // namespace tandem

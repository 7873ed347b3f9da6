/*
 * Builds the bodies, lines, liquids, portals and surface nodes of a World inside its own storage
 * and returns pointers into it. Particles, constraints and entities take the slot just after the
 * current count, so their slots run from 1. The larger builders chain the small ones: an entity
 * first, then its particles, then the constraints, which measure the particles where they stand.
 * Where a table has a limit, a full one gives nullptr (false for a liquid particle). CreateBox and
 * CreateWheel therefore check the room for all their parts beforehand and use the inner results
 * unchecked.
 */
#include "physics/construction.h"

#include <algorithm>
#include <cmath>

#include "physics/rotate_point.h"

namespace tandem {

namespace {

// Hands out the next id; a counter that a level file raised to the largest id stays there.
int32_t TakeId(int32_t& counter) {
  const int32_t id = counter;
  // Counting past INT32_MAX would be signed overflow; at that limit the same id is handed out
  // again.
  if (counter < INT32_MAX) counter += 1;
  return id;
}

// The world entity may be a parent but gets no list of its parts, so kMaxEntityRefs does not bound
// what it owns. A null parent is treated alike.
bool RegistersWith(const Entity* entity) {
  return entity != nullptr && entity->id != kWorldEntityId;
}

// Appends a reference to an entity's 1-based array; the array may hold stale entries past the
// count.
template <typename Record>
void Register(std::vector<Record*>& refs, int32_t& count, Record* record) {
  // Stale entries are cut off first so the new record lands right after the counted ones: with a
  // count of 3 and five entries, two are dropped and the record becomes the fourth.
  refs.resize(static_cast<size_t>(count));
  refs.push_back(record);
  count += 1;
}

bool HasRoomForParticles(const World& world, const Entity* entity, int n) {
  if (world.particleCount + n > kMaxParticles) return false;
  return !RegistersWith(entity) || entity->particleCount + n <= kMaxEntityRefs;
}

bool HasRoomForConstraints(const World& world, const Entity* entity, int n) {
  if (world.constraintCount + n > kMaxConstraints) return false;
  return !RegistersWith(entity) || entity->constraintCount + n <= kMaxEntityRefs;
}

// The unit normal (vy, -vx) of a line; a line without direction gets no normal (0, 0).
Vec2 LineNormal(float vx, float vy) {
  // The squares are taken in double, where no finite float's square overflows. A line along (3, 4)
  // has length 5 and gets the normal (0.8, -0.6).
  const double len = F32(std::sqrt(static_cast<double>(vx) * vx + static_cast<double>(vy) * vy));
  if (len == 0.0) return {0.0, 0.0};
  return {vy / len, -static_cast<double>(vx) / len};
}

}  // namespace

Particle* CreateParticle(World& world, Entity* entity, float x, float y) {
  // Tested before anything changes, so a refusal uses up no id and moves no count.
  if (!HasRoomForParticles(world, entity, 1)) return nullptr;
  Particle& particle = world.particles[world.particleCount + 1];
  particle.p = {x, y};
  particle.oldp = {x, y};
  particle.id = TakeId(world.nextParticleId);
  particle.parent = entity;
  particle.touching = 0;
  particle.type = 0;
  if (RegistersWith(entity)) Register(entity->particles, entity->particleCount, &particle);
  world.particleCount += 1;
  // Keeps the largest count reached; creating never lowers it.
  world.particleHigh = std::max(world.particleHigh, world.particleCount);
  particle.a = world.gravity;
  return &particle;
}

Constraint* CreateConstraint(World& world, Entity* entity, Particle* p1, Particle* p2, float e) {
  // Refuses to tie a particle to itself, which CreateWheel counts on when its spoke loop reaches
  // the hub.
  if (p1 == nullptr || p2 == nullptr || p1->id == p2->id) return nullptr;
  if (!HasRoomForConstraints(world, entity, 1)) return nullptr;
  Constraint& constraint = world.constraints[world.constraintCount + 1];
  constraint.p1 = p1;
  constraint.p2 = p2;
  // Taken from the present positions, so both particles must be in place first: (0, 0) and (30,
  // 40) give 50.
  constraint.length = static_cast<float>(Length(p2->p - p1->p));
  constraint.e = e;
  constraint.id = TakeId(world.nextConstraintId);
  constraint.parent = entity;
  if (RegistersWith(entity)) Register(entity->constraints, entity->constraintCount, &constraint);
  world.constraintCount += 1;
  world.constraintHigh = std::max(world.constraintHigh, world.constraintCount);
  return &constraint;
}

Entity* CreateEntity(World& world, float m, float f) {
  if (world.entityCount >= kMaxEntities) return nullptr;
  Entity& entity = world.entities[world.entityCount + 1];
  entity.m = m;
  entity.f = f;
  entity.id = TakeId(world.nextEntityId);
  // Lists left in the slot by an earlier body must not pass to the new one. The type is not reset
  // here; CreateBox and CreateWheel set it themselves.
  entity.particleCount = 0;
  entity.constraintCount = 0;
  entity.particles.clear();
  entity.constraints.clear();
  world.entityCount += 1;
  world.entityHigh = std::max(world.entityHigh, world.entityCount);
  return &entity;
}

HalfSpace* CreateHalfSpace(World& world, int32_t px, int32_t py, float vx, float vy) {
  if (world.halfSpaces.size() >= kMaxHalfSpaces) return nullptr;
  HalfSpace& h = world.halfSpaces.emplace_back();
  h.p = {static_cast<double>(px), static_cast<double>(py)};
  h.v = {vx, vy};
  // Only the normal is scaled; v keeps the length it was given. A zero direction is accepted and
  // stored with the normal (0, 0).
  h.n = LineNormal(vx, vy);
  return &h;
}

WaterSpace* CreateWaterSpace(World& world, int32_t px, int32_t py, float vx, float vy, float xf) {
  if (world.waterSpaces.size() >= kMaxWaterSpaces) return nullptr;
  WaterSpace& w = world.waterSpaces.emplace_back();
  w.p = {static_cast<double>(px), static_cast<double>(py)};
  w.v = {vx, vy};
  w.n = LineNormal(vx, vy);
  w.xf = xf;
  return &w;
}

LiquidBox* CreateLiquidBox(World& world, Entity* container, int32_t radius, const std::string& type,
                           int32_t count) {
  if (container == nullptr || world.liquidBoxCount >= kMaxLiquidBoxes) return nullptr;
  // Raised first because the new count is also the box's slot.
  world.liquidBoxCount += 1;
  LiquidBox& box = world.liquidBoxes[world.liquidBoxCount];
  box.count = 0;
  box.container = container;
  box.radius = radius;
  for (int32_t k = 0; k < count; ++k) {
    // A count beyond kMaxLiquidParticles ends in a full box, not a failure; zero or less leaves it
    // empty.
    if (!AddLiquidParticle(world, box, type)) break;
  }
  return &box;
}

bool AddLiquidParticle(World& world, LiquidBox& box, const std::string& type) {
  if (box.count >= kMaxLiquidParticles || box.container == nullptr) return false;
  box.count += 1;
  LiquidParticle& liquid = box.particles[box.count];
  // The container's centre is derived and may not be computed yet for a body built this frame
  // (a level line, the menu's poison box): take the mean of its particles as it stands now.
  const Entity& container = *box.container;
  Vec2 center = container.center;
  if (container.particleCount > 0) {
    Vec2 sum;
    for (int k = 1; k <= container.particleCount; ++k) sum += container.P(k)->p;
    center = sum / container.particleCount;
  }
  Random& random = world.random;
  // Drawn one by one so that their order is fixed; another order or number of draws would change
  // what later users of world.random get.
  const double r1 = random(100);
  const double r2 = random(100);
  const double r3 = random(100);
  const double r4 = random(100);
  liquid.p = {center.x + r1 / 100.0, center.y + r2 / 100.0};
  // The old position has its own offsets, so it usually differs from p, unlike in CreateParticle.
  // A draw of 25 shifts a coordinate by 0.25 from the centre.
  liquid.oldp = {center.x + r3 / 100.0, center.y + r4 / 100.0};
  liquid.a = world.gravity;
  liquid.type = type;
  return true;
}

Portal* CreatePortal(World& world, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (world.portals.size() >= kMaxPortals) return nullptr;
  Portal& portal = world.portals.emplace_back();
  portal.x1 = x1;
  portal.y1 = y1;
  portal.x2 = x2;
  portal.y2 = y2;
  portal.connected = nullptr;
  portal.id = TakeId(world.nextPortalId);

  // An eighth of the way from the second end to the first; taking off i steps walks from the first
  // end to the second. From (80, 0) to (0, 0) the step is (10, 0), the nodes stand at x = 80, 70,
  // ..., 0, and their direction comes from (0, 10), square to the line.
  const Vec2 step{(static_cast<double>(x1) - x2) / 8.0, (static_cast<double>(y1) - y2) / 8.0};
  SurfaceNode* before = nullptr;
  for (int i = 0; i <= 8; ++i) {
    // Passing the node before as prev would also set its next link, so both neighbours are null
    // here.
    SurfaceNode* node = CreateSurfaceNode(world, x1 - i * step.x, y1 - i * step.y, -step.y, step.x,
                                          "portal", nullptr, nullptr);
    // Portal chains link backwards only.
    node->prev = before;
    node->active = 0;
    node->fixed = (i == 0 || i == 8) ? 1 : 0;
    before = node;
  }
  return &portal;
}

Spin* AddSpin(World& world, Entity* entity, float speed) {
  // Each call adds an entry, even for an entity that already has one.
  Spin& spin = world.spins.emplace_back();
  spin.entity = entity;
  spin.speed = speed;
  return &spin;
}

SurfaceNode* CreateSurfaceNode(World& world, double x, double y, double dirX, double dirY,
                               const std::string& name, SurfaceNode* prev, SurfaceNode* next) {
  SurfaceNode& node = world.surfaceNodes.emplace_back();
  node.pos = {x, y};
  node.old = {x, y};
  node.rest = {x, y};
  node.dir = Normalize({dirX, dirY});
  node.name = name;
  node.active = 1;
  node.fixed = 0;
  node.prev = prev;
  node.next = next;
  // Passing two adjacent nodes inserts the new one between them. The links are addresses of
  // elements in world.surfaceNodes, so its growth must not move them.
  if (prev != nullptr) prev->next = &node;
  if (next != nullptr) next->prev = &node;
  return &node;
}

Entity* CreateBox(World& world, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t m, double f,
                  double e, int32_t bracing) {
  // The whole box fits or nothing of it is made.
  if (world.entityCount >= kMaxEntities || world.particleCount + 4 > kMaxParticles ||
      world.constraintCount + 6 > kMaxConstraints) {
    return nullptr;
  }
  Entity* box = CreateEntity(world, static_cast<float>(m), static_cast<float>(f));
  const auto fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
  const auto fx2 = static_cast<float>(x2), fy2 = static_cast<float>(y2);
  // The corners go round the box, so p1 and p3 are opposite, as are p2 and p4. The order of these
  // calls and of the constraints below decides slots and ids.
  Particle* p1 = CreateParticle(world, box, fx1, fy1);
  Particle* p2 = CreateParticle(world, box, fx2, fy1);
  Particle* p3 = CreateParticle(world, box, fx2, fy2);
  Particle* p4 = CreateParticle(world, box, fx1, fy2);
  const auto fe = static_cast<float>(e);
  CreateConstraint(world, box, p4, p3, fe);
  CreateConstraint(world, box, p3, p2, fe);
  CreateConstraint(world, box, p2, p1, fe);
  CreateConstraint(world, box, p1, p4, fe);
  // With bracing above 0 the diagonals still hold the corners, but the box lists just its four
  // sides; otherwise it lists all six constraints.
  Entity* diagonalOwner = bracing > 0 ? &world.WorldEntity() : box;
  CreateConstraint(world, diagonalOwner, p2, p4, fe);
  CreateConstraint(world, diagonalOwner, p3, p1, fe);
  // Drawn for every box, even when CreatePoisonBox then replaces the type, so each box takes the
  // same one draw.
  box->type = world.random(1) == 1 ? "box2" : "box";
  return box;
}

Entity* CreateWheel(World& world, int32_t cx, int32_t cy, int32_t radius, int32_t points, double f,
                    double e) {
  if (points < 3) points = 3;
  // Rim and hub are registered; edges, chords and spokes go into the constraint table.
  const int chords = points > 7 ? 2 * points : 0;
  // The extra point is the hub. A wheel of 12 points needs 13 particles and 12 + 24 + 12 = 48
  // constraints.
  if (world.entityCount >= kMaxEntities || points + 1 > kMaxEntityRefs ||
      world.particleCount + points + 1 > kMaxParticles ||
      world.constraintCount + points + chords + points > kMaxConstraints) {
    return nullptr;
  }
  Entity* wheel = CreateEntity(world, 1.0f, static_cast<float>(f));
  const auto fe = static_cast<float>(e);
  Vec2 point{static_cast<double>(cx) + radius, static_cast<double>(cy)};
  for (int k = 0; k < points; ++k) {
    CreateParticle(world, wheel, static_cast<float>(point.x), static_cast<float>(point.y));
    // Each point is turned from the one before, by 30 degrees for 12 points; only the particle's
    // copy is narrowed to float here.
    point = RotatePoint(point.x, point.y, cx, cy, 360.0 / points);
  }
  for (int j = 1; j <= points - 1; ++j)
    CreateConstraint(world, wheel, wheel->P(j), wheel->P(j + 1), fe);
  // With 4 to 7 points, points / 4 is 1 and those chords would repeat the rim.
  if (points > 7) {
    Entity* owner = &world.WorldEntity();
    for (int stride : {points / 3, points / 4}) {
      for (int j = 1; j <= points; ++j) {
        int other = j + stride;
        // Wraps past the last rim point: of 12 points with stride 4, point 10 joins point 2.
        if (other > points) other -= points;
        CreateConstraint(world, owner, wheel->P(j), wheel->P(other), fe);
      }
    }
  }
  CreateConstraint(world, wheel, wheel->P(points), wheel->P(1), fe);
  // Made after the rim, so that particles 1 to points are the rim and the hub comes last.
  Particle* hub = CreateParticle(world, wheel, static_cast<float>(cx), static_cast<float>(cy));
  for (int k = 1; k <= wheel->particleCount; ++k) {
    // The last round pairs the hub with itself and creates nothing, leaving one spoke per rim
    // point.
    CreateConstraint(world, &world.WorldEntity(), hub, wheel->P(k), fe);
  }
  wheel->type.clear();
  return wheel;
}

Entity* CreatePoisonBox(World& world, int32_t x, int32_t y) {
  // Checked before the body is built, so that a full liquid table leaves no empty box behind.
  if (world.liquidBoxCount >= kMaxLiquidBoxes) return nullptr;
  Entity* box = CreateBox(world, x, y, x + 50, y + 50, 1, 1.0, 1.0, 1);
  if (box == nullptr) return nullptr;
  box->type = "poisonbox";
  // The corners exist by now, so the liquid starts near their mean, (x + 25, y + 25).
  CreateLiquidBox(world, box, 3, "poison", 35);
  return box;
}

}  // namespace tandem

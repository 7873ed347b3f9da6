#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "physics/broad_phase.h"
#include "physics/sound_events.h"
#include "physics/step_plans.h"
#include "physics/vec2.h"

namespace tandem {

inline constexpr int kMaxParticles = 10000;
inline constexpr int kMaxConstraints = 10000;
inline constexpr int kMaxEntities = 10000;  // besides the world entity in slot 0
inline constexpr int kMaxContacts = 10000;
inline constexpr int kMaxLiquidBoxes = 102;
inline constexpr int kMaxLiquidParticles = 500;
inline constexpr int kMaxEntityRefs = 1000;
// Every particle tests every half-space, water space and portal each frame (half-spaces in each
// sub-step), so these lists are bounded too.
inline constexpr size_t kMaxHalfSpaces = 256;
inline constexpr size_t kMaxWaterSpaces = 256;
inline constexpr size_t kMaxPortals = 256;  // particles or constraints registered per entity
inline constexpr int kWorldEntityId = 1;

struct Entity;
struct Portal;
struct PairPlan;
class StepWorkers;

struct Particle {
  Vec2 p;
  Vec2 oldp;
  Vec2 a;
  int32_t id = 0;
  uint8_t touching = 0;
  Entity* parent = nullptr;
  int32_t type = 0;
};

struct Constraint {
  Particle* p1 = nullptr;
  Particle* p2 = nullptr;
  float e = 0.0f;
  float length = 0.0f;
  int32_t id = 0;
  Entity* parent = nullptr;
};

// A body. Its references are numbered from 1; index k-1 holds reference k.
// They grow on demand and never beyond kMaxEntityRefs.
struct Entity {
  int32_t particleCount = 0;
  int32_t constraintCount = 0;
  std::vector<Particle*> particles;
  std::vector<Constraint*> constraints;
  Vec2 center;
  Vec2 min;
  Vec2 max;
  float m = 0.0f;
  float f = 0.0f;
  int32_t id = 0;
  std::string type;

  // Registered particle k (1-based).
  Particle* P(int k) const { return particles[k - 1]; }
  Constraint* C(int k) const { return constraints[k - 1]; }
};

// True when the bounds of a and b, each enlarged by margin on every side, overlap.
inline bool EnlargedBoxesOverlap(const Entity& a, const Entity& b, double margin) {
  return RectsOverlap(a.min.x - margin, a.min.y - margin, a.max.x + margin, a.max.y + margin,
                      b.min.x - margin, b.min.y - margin, b.max.x + margin, b.max.y + margin);
}

struct Contact {
  int16_t kind = 0;  // 0 body contact, 2 half-space contact
  Particle* edge1 = nullptr;
  Particle* edge2 = nullptr;
  Particle* vertex = nullptr;
  Vec2 separation;
  float speed = 0.0f;
  float impact = 0.0f;
  int32_t id = 0;
  // What the friction pass reads of a body contact that stays the same for the whole frame,
  // worked out on its first visit.
  bool frictionReady = false;
  bool edgeMoves = false;
  bool vertexMoves = false;
  double vertexFriction = 0.0;
  double edgeFriction = 0.0;
  double depth = 0.0;        // length of the separation, rounded to a 32-bit float
  double edgeShare = 0.0;    // how much of the friction the edge takes (2 mV / (mE + mV))
  double vertexShare = 0.0;  // and the vertex (2 mE / (mE + mV))
};

struct HalfSpace {
  Vec2 p;
  Vec2 v;
  Vec2 n;
  std::string type;
};

struct WaterSpace {
  Vec2 p;
  Vec2 v;
  Vec2 n;
  Vec2 a;
  float xf = 0.0f;
  std::string type;
};

struct LiquidParticle {
  Vec2 p;
  Vec2 oldp;
  Vec2 a;
  std::string type;
};

struct LiquidBox {
  std::array<LiquidParticle, kMaxLiquidParticles + 1> particles;  // 1-based
  int32_t count = 0;
  double radius = 0.0;
  Entity* container = nullptr;
};

struct Portal {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  Portal* connected = nullptr;
  int32_t id = 0;
};

struct Spin {
  Entity* entity = nullptr;
  float speed = 0.0f;  // degrees per frame
};

// What the separating-axis search of a pair remembers between the sub-steps of a frame. It
// speeds the search and changes nothing of its result.
struct PairMemory {
  // The edge that last separated the two (counted from 0 over a's edges, then b's), -1 when none
  // did: the next search tests it first.
  int16_t separatingEdge = -1;
  // Whether every edge joins two points of its own body (bodies do not change shape within a
  // frame), and then which points (see PackedPair::ends).
  enum class Shape : uint8_t { kUnknown, kLocal, kOther };
  Shape shape = Shape::kUnknown;
  uint64_t ends = 0;
};

struct CollisionPair {
  Entity* a = nullptr;
  Entity* b = nullptr;
  PairMemory memory;
};

struct WaterSpace;
struct WetParticle {
  Particle* particle = nullptr;
  WaterSpace* water = nullptr;
};

// One point of the rippling surface line of a water space or a portal.
struct SurfaceNode {
  Vec2 pos;
  Vec2 old;
  Vec2 dir;
  SurfaceNode* prev = nullptr;
  SurfaceNode* next = nullptr;
  Vec2 rest;
  Vec2 accel;
  uint8_t fixed = 0;
  std::string name;
  uint8_t active = 1;
};

// The contacts of the frame by vertex id, so that a contact test need not scan the whole table.
// Ids below kDenseVertexIds (every id the game hands out) index an array; others, which only a
// level file can name, go to a map.
inline constexpr int32_t kDenseVertexIds = 4 * kMaxParticles;
struct ContactIndex {
  std::vector<int32_t> newestByDenseId;  // vertex id -> newest contact slot, 0 = none
  std::vector<int32_t> denseIdsInUse;    // the dense ids set since the index was emptied
  std::unordered_map<int32_t, int32_t> newestBySparseId;  // other vertex ids -> newest slot
  std::vector<int32_t> older;  // contact slot -> older slot of the same vertex id, 0 = none
  // Contact slot -> what the contact test compares, read once when the contact joins the index
  // (a contact's particles, their ids and its kind do not change within a frame).
  struct Key {
    int32_t vertexId = 0;
    int32_t edge1Id = 0;
    int16_t kind = 0;
    bool hasVertex = false;
    bool hasEdge = false;
  };
  std::vector<Key> keys;
  int32_t indexed = 0;                                  // contacts 1..indexed are in the index
};

// The seedable random source shared by the whole game. Random(n) gives 0..n inclusive.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  int32_t operator()(int32_t n);
  uint64_t State() const { return state_; }

 private:
  uint64_t state_ = 0;
};

// Every table and list the simulation moves or tests. Tables are allocated once at full capacity
// and never move, so references into them stay valid for the life of the World. A copy is a
// snapshot: it holds the same records in the same slots and list positions, and its references
// point into its own tables and lists, never into the World it was taken from.
struct World {
  World();
  World(const World& other);
  World& operator=(const World& other);
  ~World();

  std::unique_ptr<Particle[]> particles;      // slots 1..kMaxParticles
  std::unique_ptr<Constraint[]> constraints;  // slots 1..kMaxConstraints
  std::unique_ptr<Entity[]> entities;         // slot 0 world entity, 1..kMaxEntities
  std::unique_ptr<Contact[]> contacts;        // slots 1..kMaxContacts
  std::unique_ptr<LiquidBox[]> liquidBoxes;   // slots 1..kMaxLiquidBoxes

  std::list<HalfSpace> halfSpaces;
  std::list<WaterSpace> waterSpaces;
  std::list<Portal> portals;
  std::list<Spin> spins;
  std::vector<CollisionPair> collisionPairs;
  std::vector<WetParticle> wetParticles;
  std::list<SurfaceNode> surfaceNodes;

  int32_t particleCount = 0;
  int32_t constraintCount = 0;
  int32_t entityCount = 0;
  int32_t contactCount = 0;
  int32_t liquidBoxCount = 0;

  int32_t nextParticleId = 1;
  int32_t nextConstraintId = 1;
  int32_t nextContactId = 1;
  int32_t nextEntityId = 1;
  int32_t nextPortalId = 1;
  // The highest slot ever written in each table: a copy takes slots 1..high, since a record past
  // a count can still be counted again (the counts are runs of used slots).
  int32_t particleHigh = 0;
  int32_t constraintHigh = 0;
  int32_t entityHigh = 0;
  int32_t contactHigh = 0;
  // Counts the clears, so that a reference taken by slot and id before a clear is known stale
  // even when the next scene puts a record with the same id in the same slot.
  uint32_t clearCount = 0;

  int32_t substeps = 10;
  double timestep = 0.5;
  double damping = 0.0;
  double maxStep = 50.0;
  Vec2 gravity{0.0, 1.0};
  double broadPhaseMargin = 2.0;
  // Whether the step may collide pairs of boxes side by side in vector lanes; the bits are the
  // same either way (tests compare the two).
  bool pairLanes = true;

  // The simulation's random generator: construction (box colours, liquid start offsets),
  // gameplay, triggers and weather draw from it; drawing never does.
  Random random;

  // The meeting point of the last LineIntersection call.
  Vec2 lineIntersection;
  // The sounds raised this frame: written by the passes, read only by the presentation, emptied
  // at the start of every frame and never hashed.
  SoundEvents sounds;
  ContactIndex contactIndex;
  BroadPhaseScratch broadPhase;
  // The batches of the relaxation and the friction pass; never copied (see step_plans.h).
  RelaxPlan relaxPlan;
  FrictionPlan frictionPlan;
  // The threads the step may use, lent by the World's owner (the game); none = this thread only.
  // Neither a copy nor an assignment takes them: a copy steps on its own thread, with the same
  // bits, and an assigned World keeps the threads it had.
  StepWorkers* workers = nullptr;
  // The frame's collision pairs planned for two threads; made by the first step that has them.
  std::unique_ptr<PairPlan> pairPlan;

  Entity& WorldEntity() { return entities[0]; }
};

// Gives slot 0 the world entity's id 1 and mass 1.0 and advances nextEntityId.
void InitWorldEntity(World& world);

Entity* FindEntityById(World& world, int32_t id);
// How a missing record is reported (title, text); the game shows a message box.
using MessageBoxReport = std::function<void(const std::string&, const std::string&)>;
// Reports a missing id through report, when given: "particleid <id> not found.".
Particle* FindParticleById(World& world, int32_t id, const MessageBoxReport& report = {});
Portal* FindPortalById(World& world, int32_t id);

// Recomputes the four table counts as the run of used slots from slot 1.
void RecountTables(World& world);

// Empties the World's own tables and lists (the shell's ClearWorld also empties the lists that
// other subsystems keep).
void ClearWorldTables(World& world);

// The slot of a particle of the World's particle table.
inline int32_t SlotOf(const World& world, const Particle* particle) {
  return static_cast<int32_t>(particle - world.particles.get());
}

}  // namespace tandem

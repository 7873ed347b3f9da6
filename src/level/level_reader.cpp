/*
 * Builds a level from its text file, one line at a time. Each line is split into fields,
 * classified by keyword and carried out at once, then shown to the observer if there is one.
 * Records refer to each other by id and are looked up as their line is read, so an entity must
 * come before its particles, and particles before the constraints that join them. A record that
 * lacks a needed parent or finds no room is dropped and reading goes on. The Create functions at
 * the end enforce the limits on regions, lights and markers.
 */
#include "level/level_reader.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "gameplay/camera.h"
#include "level/level_objects.h"
#include "level/level_language.h"
#include "level/split_command.h"
#include "level/trigger.h"
#include "physics/construction.h"
#include "physics/integration.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace tandem {

namespace {

// Keeps a counter past an id read from the file; the largest id leaves it at the largest value.
void RaisePast(int32_t& counter, int32_t id) {
  // With the counter at 5, id 9 moves it to 10 and id 3 leaves it alone. Stopping at the largest
  // value avoids signed overflow.
  if (id >= counter) counter = id < std::numeric_limits<int32_t>::max() ? id + 1 : id;
}

void ReadEntity(World& world, const Fields& fields) {
  Entity* entity = CreateEntity(world, FieldReal(fields[1]), FieldReal(fields[2]));
  if (entity == nullptr) return;
  // The file's id replaces whatever creation assigned, because later lines name the entity by it.
  // The counter is raised afterwards, from the final id.
  entity->id = FieldInt(fields[3]);
  entity->type = fields[4];
  RaisePast(world.nextEntityId, entity->id);
}

void ReadParticle(World& world, const Fields& fields) {
  // Field 8 names the owning entity. It is looked up before anything is created, so a particle
  // whose entity is unknown leaves no trace in the World.
  Entity* parent = FindEntityById(world, FieldInt(fields[8]));
  if (parent == nullptr) return;
  Particle* particle = CreateParticle(world, parent, static_cast<float>(FieldInt(fields[1])),
                                      static_cast<float>(FieldInt(fields[2])));
  if (particle == nullptr) return;
  particle->oldp = {static_cast<double>(FieldInt(fields[3])),
                    static_cast<double>(FieldInt(fields[4]))};
  particle->a = {FieldReal(fields[5]), FieldReal(fields[6])};
  particle->id = FieldInt(fields[7]);
  particle->type = FieldInt(fields[9]);
  RaisePast(world.nextParticleId, particle->id);
}

void ReadConstraint(World& world, const Fields& fields, const MessageBoxReport& messageBox) {
  Entity* parent = FindEntityById(world, FieldInt(fields[6]));
  // Both lookups run, so each missing particle is reported.
  Particle* p1 = FindParticleById(world, FieldInt(fields[1]), messageBox);
  Particle* p2 = FindParticleById(world, FieldInt(fields[2]), messageBox);
  if (parent == nullptr || p1 == nullptr || p2 == nullptr) return;
  Constraint* constraint = CreateConstraint(world, parent, p1, p2, FieldReal(fields[3]));
  if (constraint == nullptr) return;
  // Set after creation, so the length and id from the file stand whatever CreateConstraint put
  // there.
  constraint->length = FieldReal(fields[4]);
  constraint->id = FieldInt(fields[5]);
}

void ReadHalfSpace(World& world, const Fields& fields) {
  HalfSpace* half = CreateHalfSpace(world, FieldInt(fields[1]), FieldInt(fields[2]),
                                    FieldReal(fields[3]), FieldReal(fields[4]));
  if (half != nullptr) half->type = fields[5];
}

void ReadWaterSpace(World& world, const Fields& fields) {
  const float px = FieldReal(fields[1]);
  const float py = FieldReal(fields[2]);
  const float vx = FieldReal(fields[3]);
  const float vy = FieldReal(fields[4]);
  WaterSpace* water =
      CreateWaterSpace(world, RoundToInt(px), RoundToInt(py), vx, vy, FieldReal(fields[5]));
  if (water == nullptr) return;
  water->a = {FieldReal(fields[6]), FieldReal(fields[7])};
  water->type = fields[8];
  // (-vy, vx) is the space's v turned by a quarter: v of (0, -1) gives (1, 0). The node carries
  // the same type text as the space.
  CreateSurfaceNode(world, px, py, -vy, vx, fields[8], nullptr, nullptr);
}

void ReadLiquidBox(World& world, const Fields& fields) {
  Entity* container = FindEntityById(world, FieldInt(fields[3]));
  if (container == nullptr) return;
  // The arguments are not in file order: the line gives count, radius, container and type, and the
  // count is read as a real and rounded.
  CreateLiquidBox(world, container, FieldInt(fields[2]), fields[4],
                  RoundToInt(FieldReal(fields[1])));
}

void ReadRegion(LevelObjects& level, const Fields& fields) {
  Region* region = CreateRegion(level, FieldInt(fields[1]), FieldInt(fields[2]),
                                FieldInt(fields[3]), FieldInt(fields[4]));
  if (region == nullptr) return;
  // CreateRegion has already taken an id from the counter; the file's id replaces it. Starting
  // from 0, a region with id 7 moves the counter to 1 and then to 8, so the next region created
  // gets 9.
  region->id = FieldInt(fields[5]);
  region->type = fields[6];
  RaisePast(level.nextRegionId, region->id);
}

void ReadCamera(Camera& camera, const Fields& fields) {
  // The "--CAMERA--" header also ends up here, with fields left by earlier lines; the Cam line
  // that follows it in the canonical layout then sets the real values.
  camera.cameraPos = {static_cast<double>(FieldInt(fields[1])),
                      static_cast<double>(FieldInt(fields[2]))};
  camera.zoom = FieldReal(fields[3]);
}

void ReadMarker(LevelTarget& target, const Fields& fields) {
  Entity* entity = FindEntityById(target.world, FieldInt(fields[1]));
  if (entity != nullptr)
    CreateMarker(target.level, target.effectBase, *entity, FieldInt(fields[2]));
}

void ReadPortal(World& world, const Fields& fields) {
  Portal* portal = CreatePortal(world, FieldInt(fields[1]), FieldInt(fields[2]),
                                FieldInt(fields[3]), FieldInt(fields[4]));
  if (portal == nullptr) return;
  portal->id = FieldInt(fields[5]);
  RaisePast(world.nextPortalId, portal->id);
  portal->connected = FindPortalById(world, FieldInt(fields[6]));
}

// budget: the bytes the level's trigger files may still take.
void ExecuteLine(LevelTarget& target, LineKind kind, const std::string& line, const Fields& fields,
                 uintmax_t& budget) {
  World& world = target.world;
  switch (kind) {
    case LineKind::kNone: break;
    case LineKind::kEntity: ReadEntity(world, fields); break;
    case LineKind::kParticle: ReadParticle(world, fields); break;
    case LineKind::kConstraint: ReadConstraint(world, fields, target.messageBox); break;
    case LineKind::kHalfSpace: ReadHalfSpace(world, fields); break;
    case LineKind::kWaterSpace: ReadWaterSpace(world, fields); break;
    case LineKind::kLiquidBox: ReadLiquidBox(world, fields); break;
    case LineKind::kRegion:
      ReadRegion(target.level, fields);
      break;
    case LineKind::kLight:
      // The line gives image, rad, range and parent, but CreateLight takes range before rad, hence
      // field 3 ahead of field 2.
      CreateLight(world, target.level, target.lightBase, FieldInt(fields[3]), FieldInt(fields[2]),
                  fields[1], FieldInt(fields[4]));
      break;
    case LineKind::kNewTrigger:
      NewTrigger(target.triggers);
      break;
    case LineKind::kConditionType:
      SetConditionType(target.triggers, fields[1]);
      break;
    case LineKind::kEvent:
      // Events, conditions and actions are cut from the whole line and not taken from fields,
      // since their text can hold commas of its own.
      AddEvent(target.triggers, CutTriggerText(line));
      break;
    case LineKind::kCondition:
      AddCondition(target.triggers, CutTriggerText(line));
      break;
    case LineKind::kAction:
      AddAction(target.triggers, CutTriggerText(line));
      break;
    case LineKind::kLoadTrigger:
      // The budget is passed on by reference, so one amount serves all loadtrigger lines of the
      // level. An unset observer is handed over as nullptr, not as a pointer to an empty function.
      if (!LoadTriggerFile(target.files, target.triggers, fields[1], budget,
                           target.observeLine ? &target.observeLine : nullptr)) {
        target.reportError(fields[1] + "not found");
      }
      break;
    case LineKind::kCam:
      ReadCamera(target.camera, fields);
      break;
    case LineKind::kMarker:
      ReadMarker(target, fields);
      break;
    case LineKind::kPortal: ReadPortal(world, fields); break;
  }
}

}  // namespace

bool ReadLevel(LevelTarget& target, const std::string& path) {
  // One field array for the whole file: a line with fewer fields keeps the earlier lines' rest.
  Fields fields{};
  LineReader reader = target.files.OpenLines(path);
  if (!reader.IsOpen()) return false;
  // The level file and the trigger files it loads share one limit.
  uintmax_t budget = kMaxTextBytes - reader.Size();
  std::string line;
  int number = 0;
  while (reader.Next(line)) {
    ++number;
    // Splitting comes before classifying and happens for every line, so even a line of no known
    // kind can change the fields that later, shorter lines inherit.
    SplitFields(line, fields);
    const LineKind kind = ClassifyLine(line);
    ExecuteLine(target, kind, line, fields, budget);
    // The observer is called after the line has taken effect, and also for lines that were
    // ignored.
    if (target.observeLine) target.observeLine(ReadLine{path, number, line, kind, fields});
  }
  // Centres and bounds are derived; compute them now so that the first frame's player repair and
  // drawing measure from the bodies themselves and not from the origin.
  UpdateBounds(target.world);
  return true;
}

Region* CreateRegion(LevelObjects& level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (level.regions.size() >= kMaxRegions) return nullptr;
  // Raised before use, so a fresh level's first region gets id 1. At the largest value the counter
  // stays put, and further regions share that id until a caller sets another.
  if (level.nextRegionId < std::numeric_limits<int32_t>::max()) level.nextRegionId += 1;
  Region& region = level.regions.emplace_back();
  region.minx = std::min(x1, x2);
  region.maxx = std::max(x1, x2);
  region.miny = std::min(y1, y2);
  region.maxy = std::max(y1, y2);
  region.id = level.nextRegionId;
  // The regions live in a std::list, so this pointer stays valid while more are added, until the
  // region itself is erased.
  return &region;
}

Light* CreateLight(World& world, LevelObjects& level, int32_t lightBase, double range, double rad,
                   const std::string& image, int32_t parentId) {
  if (parentId == 0 || level.lights.size() >= kMaxLights) return nullptr;
  Entity* parent = FindEntityById(world, parentId);
  if (parent == nullptr) return nullptr;
  // A number is tried first and a colour name overrides it: with lightBase 40, "blue" is the third
  // name and gives 42.
  int32_t number = FieldInt(image);
  for (int32_t k = 0; k < static_cast<int32_t>(std::size(kLightColours)); ++k) {
    if (image == kLightColours[k]) number = lightBase + k;
  }
  Light& light = level.lights.emplace_back();
  light.image = number;
  // Points at the entity's own centre instead of copying it, which is how the light follows. The
  // entity must therefore stay where it is for as long as the light exists.
  light.pos = &parent->center;
  light.rad = rad;
  light.range = range;
  light.parent = parent;
  return &light;
}

Marker* CreateMarker(LevelObjects& level, int32_t effectBase, Entity& entity, int32_t image) {
  if (level.markers.size() >= kMaxMarkers) return nullptr;
  Marker& marker = level.markers.emplace_back();
  marker.entity = &entity;
  // Image 17 of the effect group is the green marker.
  marker.image = image == 0 ? effectBase + 17 : image;
  return &marker;
}

}  // namespace tandem

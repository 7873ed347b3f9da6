#include "level/level_writer.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>

#include "gameplay/camera.h"
#include "level/level_objects.h"
#include "level/level_language.h"
#include "level/trigger.h"
#include "physics/world.h"
#include "platform/file_system.h"

namespace tandem {

namespace {

std::string Written(LineKind kind) { return InfoOf(kind)->written; }

// Builds one line of the file: fields separated by "," after "name(" and closed by ")".
class LineWriter {
 public:
  explicit LineWriter(std::string& out) : out_(out) {}

  void Line(const std::string& text) {
    out_ += text;
    out_ += "\r\n";
  }
  void Section(const char* header) {
    Line("");
    Line(header);
  }
  LineWriter& Begin(LineKind kind) {
    out_ += Written(kind);
    out_ += '(';
    first_ = true;
    return *this;
  }
  void End() { Line(")"); }

  // A position: the nearest integer, halves to even.
  LineWriter& Position(double value) {
    const double rounded = RoundEven(value);
    char buffer[400];
    if (!std::isfinite(rounded)) {
      std::snprintf(buffer, sizeof buffer, "0");
    } else if (std::fabs(rounded) < 9.0e18) {
      std::snprintf(buffer, sizeof buffer, "%" PRId64, static_cast<int64_t>(rounded));
    } else {
      std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    }
    return Field(buffer);
  }
  // A real: the 32-bit value with six decimals.
  LineWriter& Real(double value) {
    // Values beyond the 32-bit range (only a running simulation makes them) stay in range.
    float narrow = 0.0f;
    if (value > std::numeric_limits<float>::max()) {
      narrow = std::numeric_limits<float>::max();
    } else if (value < -std::numeric_limits<float>::max()) {
      narrow = -std::numeric_limits<float>::max();
    } else if (value == value) {
      narrow = static_cast<float>(value);
    }
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%.6f", static_cast<double>(narrow));
    return Field(buffer);
  }
  LineWriter& Int(int64_t value) { return Field(std::to_string(value)); }
  LineWriter& Text(const std::string& value) { return Field(value); }

 private:
  LineWriter& Field(const std::string& text) {
    if (!first_) out_ += ',';
    first_ = false;
    out_ += text;
    return *this;
  }

  std::string& out_;
  bool first_ = true;
};

// A text as the last field of a line of this kind carries it: up to its first ")", where the
// reader ends the field, and empty when it holds a keyword that would make the line read as
// another kind (a half-space type "Particle" taken over from an earlier line's fields). Without
// this the saved file would lose the rest of the text or turn the record into another one.
std::string CarriedText(LineKind kind, const std::string& text) {
  std::string carried = text.substr(0, text.find(')'));
  if (ClassifyLine(Written(kind) + "(" + carried + ")") != kind) carried.clear();
  return carried;
}

int32_t IdOf(const Entity* entity) { return entity != nullptr ? entity->id : 0; }
int32_t IdOf(const Particle* particle) { return particle != nullptr ? particle->id : 0; }

void WriteBodies(LineWriter& w, const World& world) {
  w.Section(kEntityHeader);
  for (int k = 1; k <= world.entityCount; ++k) {
    const Entity& e = world.entities[k];
    w.Begin(LineKind::kEntity)
        .Real(e.m)
        .Real(e.f)
        .Int(e.id)
        .Text(CarriedText(LineKind::kEntity, e.type))
        .End();
  }
  w.Section(kParticleHeader);
  for (int k = 1; k <= world.particleCount; ++k) {
    const Particle& p = world.particles[k];
    w.Begin(LineKind::kParticle)
        .Position(p.p.x)
        .Position(p.p.y)
        .Position(p.oldp.x)
        .Position(p.oldp.y)
        .Real(p.a.x)
        .Real(p.a.y)
        .Int(p.id)
        .Int(IdOf(p.parent))
        .Int(p.type)
        .End();
  }
  w.Section(kConstraintHeader);
  for (int k = 1; k <= world.constraintCount; ++k) {
    const Constraint& c = world.constraints[k];
    w.Begin(LineKind::kConstraint)
        .Int(IdOf(c.p1))
        .Int(IdOf(c.p2))
        .Real(c.e)
        .Real(c.length)
        .Int(c.id)
        .Int(IdOf(c.parent))
        .End();
  }
}

void WriteSpaces(LineWriter& w, const World& world) {
  w.Section(kHalfSpaceHeader);
  for (const HalfSpace& h : world.halfSpaces) {
    w.Begin(LineKind::kHalfSpace)
        .Position(h.p.x)
        .Position(h.p.y)
        .Real(h.v.x)
        .Real(h.v.y)
        .Text(CarriedText(LineKind::kHalfSpace, h.type))
        .End();
  }
  w.Section(kWaterSpaceHeader);
  for (const WaterSpace& s : world.waterSpaces) {
    w.Begin(LineKind::kWaterSpace)
        .Position(s.p.x)
        .Position(s.p.y)
        .Real(s.v.x)
        .Real(s.v.y)
        .Real(s.xf)
        .Real(s.a.x)
        .Real(s.a.y)
        .Text(CarriedText(LineKind::kWaterSpace, s.type))
        .End();
  }
  for (int k = 1; k <= world.liquidBoxCount; ++k) {
    const LiquidBox& box = world.liquidBoxes[k];
    // An empty box has no first particle, and its slot may hold an older level's type.
    const std::string type = box.count > 0 ? box.particles[1].type : "";
    w.Begin(LineKind::kLiquidBox)
        .Int(box.count)
        .Real(box.radius)
        .Int(IdOf(box.container))
        .Text(CarriedText(LineKind::kLiquidBox, type))
        .End();
  }
}

void WriteLevelObjects(LineWriter& w, const LevelSource& game) {
  w.Section(kLightsHeader);
  for (const Light& light : game.level.lights) {
    if (light.parent == nullptr) continue;
    w.Begin(LineKind::kLight)
        .Int(light.image)
        .Position(light.rad)
        .Position(light.range)
        .Int(light.parent->id)
        .End();
  }
  w.Section(kMarkerHeader);
  for (const Marker& marker : game.level.markers) {
    w.Begin(LineKind::kMarker).Int(IdOf(marker.entity)).Int(marker.image).End();
  }
  w.Section(kPortalsHeader);
  for (const Portal& portal : game.world.portals) {
    w.Begin(LineKind::kPortal)
        .Position(portal.x1)
        .Position(portal.y1)
        .Position(portal.x2)
        .Position(portal.y2)
        .Int(portal.id)
        .Int(portal.connected != nullptr ? portal.connected->id : 0)
        .End();
  }
  w.Section(kRegionsHeader);
  for (const Region& region : game.level.regions) {
    w.Begin(LineKind::kRegion)
        .Int(region.minx)
        .Int(region.miny)
        .Int(region.maxx)
        .Int(region.maxy)
        .Int(region.id)
        .Text(CarriedText(LineKind::kRegion, region.type))
        .End();
  }
}

// The filled slots in order. A text read from a trigger file may hold a keyword that makes its
// line another kind in a level file (an action createtip(Light the torch,...) reads as a Light
// line); such a text is left out rather than written as a record the trigger never had.
template <size_t N>
void WriteSlots(LineWriter& w, LineKind kind, const std::array<std::string, N>& slots) {
  for (size_t k = 1; k < N && !slots[k].empty(); ++k) {
    const std::string line = Written(kind) + "(" + slots[k] + ")";
    if (ClassifyLine(line) == kind) w.Line(line);
  }
}

void WriteTriggers(LineWriter& w, const Triggers& triggers) {
  w.Section(kTriggersHeader);
  for (const Trigger& trigger : triggers.list) {
    w.Line("");
    w.Line(Written(LineKind::kNewTrigger));
    // A type the line cannot carry is neither "and" nor "or"; "" keeps that meaning.
    std::string conditiontype = trigger.conditiontype;
    if (CarriedText(LineKind::kConditionType, conditiontype) !=
        conditiontype) {
      conditiontype.clear();
    }
    if (conditiontype != "or") {
      w.Line(Written(LineKind::kConditionType) + "(" + conditiontype + ")");
    }
    WriteSlots(w, LineKind::kEvent, trigger.events);
    WriteSlots(w, LineKind::kCondition, trigger.conditions);
    WriteSlots(w, LineKind::kAction, trigger.actions);
  }
}

}  // namespace

std::string LevelText(const LevelSource& game) {
  std::string text;
  LineWriter w(text);
  WriteBodies(w, game.world);
  WriteSpaces(w, game.world);
  WriteLevelObjects(w, game);
  WriteTriggers(w, game.triggers);
  w.Section(kCameraHeader);
  w.Begin(LineKind::kCam)
      .Position(game.camera.cameraPos.x)
      .Position(game.camera.cameraPos.y)
      .Real(game.camera.zoom)
      .End();
  return text;
}

WriteResult SaveLevel(const FileSystem& files, const LevelSource& source,
                      const std::string& path) {
  return SaveLevelText(files, LevelText(source), path);
}

WriteResult SaveLevelText(const FileSystem& files, const std::string& text,
                          const std::string& path) {
  // The reader takes at most kMaxTextBytes; a larger file would replace a playable level with
  // one that does not load.
  if (text.size() > kMaxTextBytes) return {WriteError::kTooLarge};
  return files.WriteFile(path, text);
}

}  // namespace tandem

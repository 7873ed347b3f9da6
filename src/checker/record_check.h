#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "checker/level_check.h"
#include "checker/problem_list.h"
#include "level/line_observer.h"
#include "level/split_command.h"

namespace tandem {

struct LevelObjects;
struct Particle;
struct World;

// The counts of what the World and the level hold, to tell whether a line created its record.
struct RecordCounts {
  int entities = 0, particles = 0, constraints = 0, liquidBoxes = 0;
  size_t regions = 0, lights = 0, markers = 0, portals = 0, halfSpaces = 0, waterSpaces = 0;
};

RecordCounts CountRecords(const World& world, const LevelObjects& level);

// The checks of the lines that make records (bodies, lines, liquids, regions, lights, markers,
// portals), judged against what the reader made of them, and of the bodies as a whole once the
// level is read: bodies without particles, portals connected to later ones, regions nothing uses,
// the players' bodies.
class RecordCheck {
 public:
  // before: the counts as they stood before the line now judged, kept up to date by the caller.
  RecordCheck(const LevelCheckContext& ctx, World& world, const LevelObjects& level,
              const RecordCounts& before, ProblemList& problems)
      : ctx_(ctx), world_(world), level_(level), before_(before), problems_(problems) {}

  void EntityLine(const Location& at, const Fields& f);
  void ParticleLine(const Location& at, const Fields& f);
  void ConstraintLine(const Location& at, const Fields& f);
  void Line(const Location& at, const ReadLine& line);  // a HalfSpace or WaterSpace line
  void LiquidBoxLine(const Location& at, const Fields& f);
  void RegionLine(const Location& at, const Fields& f);
  void LightLine(const Location& at, const Fields& f);
  void MarkerLine(const Location& at, const Fields& f);
  void PortalLine(const Location& at, const Fields& f);

  void CheckBodies();
  void CheckRegions(const std::set<int32_t>& usedRegions);
  // path: the level's; lastOrder: the order of its last line, so whole-file findings come last.
  void CheckPlayers(const std::string& path, int lastOrder);

 private:
  void Error(const Location& at, std::string message) { problems_.Error(at, std::move(message)); }
  void Warn(const Location& at, std::string message) { problems_.Warn(at, std::move(message)); }
  void Id(std::map<int32_t, Location>& ids, const Location& at, int32_t id, const char* what);
  const Particle* ParticleWithId(int32_t id) const;
  bool Full(const Location& at, size_t before, size_t now, size_t most, const char* what);
  void Colour(const Location& at, const std::string& name);
  void Image(const Location& at, int32_t image);
  int CustomImageCount();

  const LevelCheckContext& ctx_;
  World& world_;
  const LevelObjects& level_;
  const RecordCounts& before_;
  ProblemList& problems_;
  std::map<int, Location> entityLines_;  // by entity slot
  std::map<int32_t, Location> entityIds_, particleIds_, portalIds_;
  std::map<int32_t, Location> regionLines_;  // the first region of each id
  std::vector<std::pair<Location, int32_t>> laterPortals_;
  std::optional<int> customImages_;
};

}  // namespace tandem

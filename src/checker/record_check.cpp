/*
 * Explains why the reader dropped a record line, and checks ids, colours, images and players. A
 * line method runs after the reader has handled its line and compares the world's counts with
 * before_: an unchanged count means that nothing was created, and the method then looks for the
 * reason. Along the way it notes which lines the ids, regions and entity slots came from and which
 * portals still wait for a partner. CheckBodies, CheckRegions and CheckPlayers use those notes, so
 * they belong after the last line.
 */
#include "checker/record_check.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "checker/check_text.h"
#include "gameplay/colour_image.h"
#include "gameplay/player.h"
#include "level/level_objects.h"
#include "level/player_lookup.h"
#include "physics/world.h"
#include "platform/file_system.h"
#include "platform/plain_text.h"
#include "render/image_registry.h"

namespace tandem {

namespace {

// Compared exactly, case included.
constexpr const char* kLiquidTypes[] = {"water", "poison", "blood", "fisch"};

}  // namespace

RecordCounts CountRecords(const World& world, const LevelObjects& level) {
  // Filled by position, so the order here must match the members of RecordCounts; with two counts
  // swapped, accepted lines would look dropped.
  return RecordCounts{world.entityCount,    world.particleCount,  world.constraintCount,
                      world.liquidBoxCount, level.regions.size(), level.lights.size(),
                      level.markers.size(), world.portals.size(), world.halfSpaces.size(),
                      world.waterSpaces.size()};
}

// Notes an id; a second use is reported with the line of the first.
void RecordCheck::Id(std::map<int32_t, Location>& ids, const Location& at, int32_t id,
                     const char* what) {
  // emplace leaves an existing entry alone, so a third use is also reported against the first
  // line, not the second.
  auto [it, fresh] = ids.emplace(id, at);
  if (!fresh) {
    Error(at, std::string(what) + " id " + std::to_string(id) + " is used twice (first at line " +
                  std::to_string(it->second.line) + "); lookups find only the first");
  }
}

void RecordCheck::EntityLine(const Location& at, const Fields& f) {
  // An unchanged count is put down to a full table, as an entity line has no parent that could be
  // missing.
  if (world_.entityCount == before_.entities) {
    Error(at, "the entity table is full (" + std::to_string(kMaxEntities) +
                  " entities): the line is ignored");
    return;
  }
  // The new entity sits in the last slot, so entityCount is its index. CheckBodies and
  // CheckPlayers use this map to get from a slot back to its line.
  entityLines_[world_.entityCount] = at;
  const int32_t id = FieldInt(f[3]);
  // The two reserved ids have errors of their own and skip Id, so they are not reported as
  // duplicates on top.
  if (id == 0) {
    Error(at, "entity id 0 marks a free slot: the game loses this entity and the ones after it");
  } else if (id == kWorldEntityId) {
    Error(at,
          "entity id 1 is the world entity's: lines that name entity 1 mean the world entity");
  } else {
    Id(entityIds_, at, id, "entity");
  }
  const std::string& type = f[4];
  for (const char* style : {"wall_", "quad_"}) {
    const size_t found = type.find(style);
    if (found == std::string::npos) continue;
    // "wall_" and "quad_" are both five characters long, so "wall_red" leaves "red". The loop ends
    // after the first style found, which gives one warning at most.
    const std::string colour = type.size() > 5 ? type.substr(5) : "";
    if (!IsColourName(colour)) {
      Warn(at, "the type " + Quote(type) + " draws in the colour " + Quote(colour) +
                   ", which is no colour name (it draws lightblue)");
    }
    break;
  }
}

void RecordCheck::ParticleLine(const Location& at, const Fields& f) {
  const int32_t parent = FieldInt(f[8]);
  // A missing parent and a lack of room look the same in the count; looking the parent up tells
  // them apart. The limits for the level and for a single body are not told apart, so the message
  // names both.
  if (world_.particleCount == before_.particles) {
    if (FindEntityById(world_, parent) == nullptr) {
      Error(at, "entity " + std::to_string(parent) +
                    " does not exist (yet): the particle is not created");
    } else {
      Error(at, "no room: the level holds " + std::to_string(kMaxParticles) +
                    " particles at most and a body " + std::to_string(kMaxEntityRefs));
    }
    return;
  }
  const int32_t id = FieldInt(f[7]);
  if (id == 0) {
    Error(at,
          "particle id 0 marks a free slot: the game loses this particle and the ones after it");
  } else {
    Id(particleIds_, at, id, "particle");
  }
}

// A particle that exists, found without the lookup's own report.
const Particle* RecordCheck::ParticleWithId(int32_t id) const {
  // Slots run from 1 to particleCount and the first match wins, so a doubled id gives the earlier
  // particle.
  for (int k = 1; k <= world_.particleCount; ++k) {
    if (world_.particles[k].id == id) return &world_.particles[k];
  }
  return nullptr;
}

void RecordCheck::ConstraintLine(const Location& at, const Fields& f) {
  // A constraint that was created needs no explanation. Otherwise the reasons are tried in turn: a
  // missing parent, missing particles, a particle joined to itself; what is left is put down to a
  // lack of room.
  if (world_.constraintCount != before_.constraints) return;
  const int32_t parent = FieldInt(f[6]);
  const int32_t p1 = FieldInt(f[1]);
  const int32_t p2 = FieldInt(f[2]);
  bool explained = false;
  if (FindEntityById(world_, parent) == nullptr) {
    Error(at,
          "entity " + std::to_string(parent) + " does not exist: the constraint is not created");
    explained = true;
  }
  for (int32_t id : {p1, p2}) {
    if (ParticleWithId(id) == nullptr) {
      Error(at, "particle " + std::to_string(id) +
                    " does not exist (yet): the constraint is not created");
      explained = true;
    }
    // With equal ids a second round would report the same missing particle again.
    if (p1 == p2) break;
  }
  if (explained) return;
  if (p1 == p2) {
    Error(at, "the constraint joins particle " + std::to_string(p1) +
                  " to itself: it is not created");
  } else {
    Error(at, "no room: the level holds " + std::to_string(kMaxConstraints) +
                  " constraints at most and a body " + std::to_string(kMaxEntityRefs));
  }
}

// A record the reader refused because its list is full; true when so (and reported).
bool RecordCheck::Full(const Location& at, size_t before, size_t now, size_t most,
                       const char* what) {
  // Both tests are needed. With most = 8, going from 7 to 8 means that the line took the last
  // place, and staying at 8 that the list was full. Staying at 5 means that the line was refused
  // for another reason, which the caller has to find.
  if (now != before || now < most) return false;
  Error(at, "a level holds at most " + std::to_string(most) + " " + what +
                ": the line is ignored");
  return true;
}

void RecordCheck::Line(const Location& at, const ReadLine& line) {
  const bool water = line.kind == LineKind::kWaterSpace;
  const Fields& f = line.fields;
  if (water ? Full(at, before_.waterSpaces, world_.waterSpaces.size(), kMaxWaterSpaces,
                   "water spaces")
            : Full(at, before_.halfSpaces, world_.halfSpaces.size(), kMaxHalfSpaces,
                   "half-spaces")) {
    return;
  }
  if (FieldReal(f[3]) == 0.0f && FieldReal(f[4]) == 0.0f) {
    Error(at, "the direction (0,0) makes no line: nothing collides with it");
  }
  // The colour is field 8 of a water space line and field 5 of a half-space line.
  Colour(at, f[water ? 8 : 5]);
}

void RecordCheck::Colour(const Location& at, const std::string& name) {
  // An empty name passes in silence, so a region without a colour gets no warning here;
  // CheckRegions deals with it later.
  if (!name.empty() && !IsColourName(name)) {
    Warn(at, Quote(name) + " is no colour name (exact case): it draws lightblue");
  }
}

void RecordCheck::LiquidBoxLine(const Location& at, const Fields& f) {
  const int32_t container = FieldInt(f[3]);
  if (world_.liquidBoxCount == before_.liquidBoxes) {
    if (FindEntityById(world_, container) == nullptr) {
      Error(at, "entity " + std::to_string(container) + " does not exist (yet): no liquid box");
    } else {
      Error(at, "a level holds at most " + std::to_string(kMaxLiquidBoxes) +
                    " liquid boxes: the line is ignored");
    }
    return;
  }
  // Rounded to the nearest whole number, halves away from zero: 2.5 counts as 3.
  const long count = std::lround(FieldReal(f[1]));
  if (count > kMaxLiquidParticles) {
    Warn(at, "a liquid box holds at most " + std::to_string(kMaxLiquidParticles) +
                 " particles; the rest are dropped");
  }
  const std::string& type = f[4];
  if (std::none_of(std::begin(kLiquidTypes), std::end(kLiquidTypes),
                   [&type](const char* t) { return type == t; })) {
    Warn(at, "the liquid " + Quote(type) +
                 " is not drawn (the liquids are water, poison, blood and fisch)");
  }
  const Entity* box = FindEntityById(world_, container);
  // Counts the particles the container has at this point of the file; those on later lines are not
  // seen.
  if (box != nullptr && box->particleCount < 3) {
    Warn(at, "the container has " + std::to_string(box->particleCount) +
                 " particles; a liquid box needs an outline of three or more");
  }
}

void RecordCheck::RegionLine(const Location& at, const Fields& f) {
  if (Full(at, before_.regions, level_.regions.size(), kMaxRegions, "regions")) return;
  const int32_t id = FieldInt(f[5]);
  // Not done through Id, which would report an error: a doubled region id is only a warning. The
  // first line is kept, and CheckRegions reports at that one.
  auto [it, fresh] = regionLines_.emplace(id, at);
  if (!fresh) {
    Warn(at, "region id " + std::to_string(id) + " is used twice (first at line " +
                 std::to_string(it->second.line) + "); entitysinregion counts only the first");
  }
  Colour(at, f[6]);
}

void RecordCheck::LightLine(const Location& at, const Fields& f) {
  const int32_t parent = FieldInt(f[4]);
  if (Full(at, before_.lights, level_.lights.size(), kMaxLights, "lights")) return;
  // Full has ruled out a lack of room, so the parent is to blame: it is 0 or not there yet.
  if (level_.lights.size() == before_.lights) {
    Error(at, parent == 0 ? std::string("the parent id is 0: the line has no effect")
                          : "entity " + std::to_string(parent) +
                                " does not exist (yet): the light is not created");
    return;
  }
  const std::string& image = f[1];
  // The image field takes two forms: a colour name is settled here, and a whole number goes on to
  // Image. Other text is an error and ends the check, its number being in the message already.
  if (std::any_of(std::begin(kLightColours), std::end(kLightColours),
                  [&image](const char* c) { return image == c; })) {
    return;
  }
  if (!IsWholeNumber(Trim(image))) {
    Error(at, Quote(image) +
                  " is no light colour (green, red, blue, purple) nor an image "
                  "number; it reads as image " +
                  std::to_string(FieldInt(image)));
    return;
  }
  Image(at, FieldInt(image));
}

void RecordCheck::Image(const Location& at, int32_t image) {
  if (IsBuiltInImage(ctx_.images, image)) return;
  // Custom images are numbered from kCustomImageBase without gaps: with three files the base, base
  // + 1 and base + 2 exist, and base + 3 does not.
  if (image >= kCustomImageBase && image < kCustomImageBase + CustomImageCount()) return;
  Warn(at, "no image has the number " + std::to_string(image));
}

int RecordCheck::CustomImageCount() {
  // The folder is listed once and the result kept. A count of 0 is kept too, since the optional
  // tells it apart from not counted yet.
  if (!customImages_) {
    int n = 0;
    for (const DirectoryEntry& entry : ctx_.files.ListDirectory("bmps\\custom", "*.bmp")) {
      if (!entry.isDirectory && entry.name.size() >= 4) ++n;
    }
    customImages_ = n;
  }
  return *customImages_;
}

void RecordCheck::MarkerLine(const Location& at, const Fields& f) {
  if (Full(at, before_.markers, level_.markers.size(), kMaxMarkers, "markers")) return;
  if (level_.markers.size() == before_.markers) {
    Error(at, "entity " + std::to_string(FieldInt(f[1])) +
                  " does not exist (yet): the marker is not created");
    return;
  }
  // A marker with image 0 skips the lookup and gets no warning.
  if (FieldInt(f[2]) != 0) Image(at, FieldInt(f[2]));
}

void RecordCheck::PortalLine(const Location& at, const Fields& f) {
  if (Full(at, before_.portals, world_.portals.size(), kMaxPortals, "portals")) return;
  const int32_t id = FieldInt(f[5]);
  Id(portalIds_, at, id, "portal");
  // The end points are compared as whole numbers, field by field.
  if (FieldInt(f[1]) == FieldInt(f[3]) && FieldInt(f[2]) == FieldInt(f[4])) {
    Warn(at, "the portal has no length: it moves nothing");
  }
  const int32_t partner = FieldInt(f[6]);
  // The size test makes sure that back() is this line's portal. A partner that is named but not
  // connected may still follow in the file, so the verdict waits for CheckBodies.
  if (partner != 0 && world_.portals.size() != before_.portals &&
      world_.portals.back().connected == nullptr) {
    laterPortals_.push_back({at, partner});
  }
}

void RecordCheck::CheckBodies() {
  for (int k = 1; k <= world_.entityCount; ++k) {
    if (world_.entities[k].particleCount == 0 && world_.entities[k].id != kWorldEntityId) {
      Warn(entityLines_[k], "the body has no particles: it is neither drawn nor simulated");
    }
  }
  for (const auto& [at, partner] : laterPortals_) {
    // By now the whole file has been read: a partner found here came too late to be connected, and
    // one not found is nowhere in the level.
    if (FindPortalById(world_, partner) != nullptr) {
      Warn(at, "portal " + std::to_string(partner) +
                   " comes later in the file, so this portal stays unconnected; connect it "
                   "with connectportal");
    } else {
      Error(at, "portal " + std::to_string(partner) + " does not exist");
    }
  }
}

// A region with a colour paints an area even when no trigger watches it; one without does
// nothing at all.
void RecordCheck::CheckRegions(const std::set<int32_t>& usedRegions) {
  for (const auto& [id, at] : regionLines_) {
    if (usedRegions.count(id) != 0) continue;
    // Two regions may share an id, so it is enough that one of them has a type. id = id makes a
    // copy because C++17 does not let a lambda capture a structured binding by name.
    const bool painted =
        std::any_of(level_.regions.begin(), level_.regions.end(),
                    [id = id](const Region& r) { return r.id == id && !r.type.empty(); });
    if (!painted) {
      Warn(at, "no trigger uses region " + std::to_string(id) +
                   ", and without a colour it is not drawn either");
    }
  }
}

void RecordCheck::CheckPlayers(const std::string& path, int lastOrder) {
  struct Wanted {
    const char* type;
    const char* refusal;
    bool (*find)(World&, Player&);
  };
  const Wanted wanted[] = {{"player", "player 1 Not found !", FindPlayer1},
                           {"player2", "player 2 Not found !", FindPlayer2}};
  for (const Wanted& w : wanted) {
    // Table slots of the bodies with this type, in ascending order; the last one is examined
    // below.
    std::vector<int> slots;
    for (int k = 1; k <= world_.entityCount; ++k) {
      if (world_.entities[k].type == w.type) slots.push_back(k);
    }
    // One past the order of the last line, so that problems of the whole file sort to the end.
    const Location whole{path, 0, "", lastOrder + 1};
    if (slots.empty()) {
      Error(whole, std::string("no body of type \"") + w.type +
                       "\": the game refuses the level (" + Quote(w.refusal) + ")");
      continue;
    }
    // k + 1 < size leaves out the last body. With three bodies the first two get a warning, both
    // pointing at the third.
    for (size_t k = 0; k + 1 < slots.size(); ++k) {
      Warn(entityLines_[slots[k]], std::string("another body of type \"") + w.type +
                                       "\" follows at line " +
                                       std::to_string(entityLines_[slots.back()].line) +
                                       ": the player steers only the last one");
    }
    const Entity& body = world_.entities[slots.back()];
    // Worked out by elimination: too few particles, then too few constraints, and otherwise the
    // braces. It is shown only if the lookup below refuses the body, so the verdict comes from
    // that lookup and not from these counts.
    std::string reason;
    if (body.particleCount < 4) {
      reason = "it has " + std::to_string(body.particleCount) + " particles, a player needs 4";
    } else if (body.constraintCount < 4) {
      reason = "it has " + std::to_string(body.constraintCount) +
               " outline constraints, a player needs 4";
    } else {
      reason =
          "a player needs two braces owned by the world entity (parent 1) whose first "
          "particle belongs to the body";
    }
    Player player;
    if (!w.find(world_, player)) {
      Error(entityLines_[slots.back()], std::string("the game refuses this \"") + w.type +
                                            "\" body (" + Quote(w.refusal) + "): " + reason);
    }
  }
}
}  // namespace tandem

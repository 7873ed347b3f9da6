/*
 * Checks a level by having the level reader load it into a World of the checker's own and
 * comparing what each line asks for with what it created. Observe gets each line from the reader;
 * Judge holds it against the table of kinds and the counts noted after the previous line, and then
 * new counts are noted. After the last line, further passes look at what needs the whole level:
 * empty bodies, portals named too early, trigger texts, unused regions and the players. Each
 * problem carries the order of its line, so Sorted can merge both rounds into reading order.
 */
#include "script/level_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "gameplay/camera.h"
#include "gameplay/colour_image.h"
#include "gameplay/player.h"
#include "level/level_objects.h"
#include "level/level_reader.h"
#include "level/player_lookup.h"
#include "level/trigger.h"
#include "physics/world.h"
#include "platform/file_system.h"
#include "platform/plain_text.h"
#include "render/image_registry.h"
#include "script/level_cost_check.h"

namespace tandem {

namespace {

// Where a problem is: the file, the line and the order in which the reader met it.
struct Location {
  std::string path;
  // 0 stands for the file as a whole; FormatProblem then prints neither a number nor the line's
  // text.
  int line = 0;
  std::string text;
  // Runs on across the level and its trigger files, so it can sort lines whose paths differ.
  int order = 0;
};

struct KindInfo {
  LineKind kind;
  const char* keyword;  // the word the reader looks for
  const char* name;     // how a message names the kind
  bool anyCase;         // the reader looks for the keyword in any case
  int fields;           // fields a line of the kind takes; -1: not read from fields
};

// The reader decides the kind; this table only names it and says how many fields it reads.
constexpr KindInfo kKinds[] = {
    {LineKind::kEntity, "Entity", "an Entity", false, 4},
    {LineKind::kParticle, "Particle", "a Particle", false, 9},
    {LineKind::kConstraint, "Constraint", "a Constraint", false, 6},
    {LineKind::kHalfSpace, "HalfSpace", "a HalfSpace", false, 5},
    {LineKind::kWaterSpace, "WaterSpace", "a WaterSpace", false, 8},
    {LineKind::kLiquidBox, "LiquidBox", "a LiquidBox", false, 4},
    {LineKind::kRegion, "Region", "a Region", false, 6},
    {LineKind::kLight, "Light", "a Light", false, 4},
    {LineKind::kNewTrigger, "newtrigger", "a NewTrigger", true, -1},
    {LineKind::kConditionType, "triggerconditiontype", "a triggerconditiontype", true, 1},
    {LineKind::kEvent, "event", "an Event", true, -1},
    {LineKind::kCondition, "condition", "a Condition", true, -1},
    {LineKind::kAction, "action", "an Action", true, -1},
    {LineKind::kLoadTrigger, "loadtrigger", "a loadtrigger", true, 1},
    {LineKind::kCam, "cam", "a camera", true, 3},
    {LineKind::kMarker, "Marker", "a Marker", false, 2},
    {LineKind::kPortal, "Portal", "a Portal", false, 6},
};

// Judge dereferences the result for every kind but kNone, so a new LineKind needs a row in kKinds.
const KindInfo* InfoOf(LineKind kind) {
  for (const KindInfo& info : kKinds) {
    if (info.kind == kind) return &info;
  }
  return nullptr;
}

// The header lines of the canonical layout, which the reader ignores (but "--CAMERA--").
constexpr const char* kHeaders[] = {
    "ENTITY(e\\m,e\\f,e\\id,e\\type)",
    "PARTICLE(p\\p\\x,p\\p\\y,p\\oldp\\x.p\\oldp\\y,p\\a\\x,p\\a\\y,p\\id,p\\parent\\id,p\\type)",
    "CONSTRAINT(c\\p1\\id,c\\p2\\id,c\\e,c\\length,c\\id,c\\parent\\id)",
    "HALFSPACE(h\\p\\x,h\\p\\y,h\\v\\x,h\\v\\y,type.s)",
    "WATERSPACE(w\\p\\x,w\\p\\y,w\\v\\x,w\\v\\y,w\\a\\x,w\\a\\y,w\\xf.f,type.s)",
    "LIGHTS(l\\image,l\\rad,l\\range,l\\parent\\id)",
    "MARKER(entity\\id,image)",
    "PORTALS(x1,y1,x2,y2,id,connectedportalid)",
    "--REGIONS(minx,miny,maxx,maxy,id,type)--",
    "--TRIGGERS--",
};
// Kept out of kHeaders because the reader takes it for a camera line: it holds "cam" in capitals,
// and that keyword counts in any case. Judge treats it on its own.
constexpr const char* kCameraHeader = "--CAMERA--";

// Compared in exact case. The warning in LiquidBoxLine spells these names out again, so a new
// liquid has to be added there too; the same goes for the light colours and LightLine.
constexpr const char* kLiquidTypes[] = {"water", "poison", "blood", "fisch"};
constexpr const char* kLightColours[] = {"green", "red", "blue", "purple"};

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// The word a line starts with: the text before its first "(", without blanks.
std::string LeadingWord(const std::string& text) { return Trim(text.substr(0, text.find('('))); }

// The kind a line's leading word names, or kNone.
LineKind LooksLike(const std::string& word) {
  for (const KindInfo& info : kKinds) {
    // Only the word is lowered, so the keyword of an anyCase row must be in lower case in the
    // table or it would not match.
    if (info.anyCase ? Lower(word) == info.keyword : word == info.keyword) return info.kind;
  }
  return LineKind::kNone;
}

// A capitalised keyword written in another case ("entity(...)"), or nullptr.
const KindInfo* MisspeltKeyword(const std::string& word) {
  for (const KindInfo& info : kKinds) {
    if (!info.anyCase && Lower(word) == Lower(info.keyword)) return &info;
  }
  return nullptr;
}

// Counts commas: "Entity(1,1,5,box)" has three and so four fields. Empty parentheses count as one
// field, a line without "(" as none.
int GivenFieldCount(const std::string& text) {
  if (text.find('(') == std::string::npos) return 0;
  return static_cast<int>(std::count(text.begin(), text.end(), ',')) + 1;
}

bool IsWholeNumber(const std::string& text) {
  const std::string t = Trim(text);
  // The sign is skipped only when something follows it. A lone "-" stays at k = 0 and fails the
  // digit test, and an empty text fails the next line.
  size_t k = t.size() > 1 && t[0] == '-' ? 1 : 0;
  if (k == t.size()) return false;
  for (; k < t.size(); ++k) {
    // The cast matters: isdigit is undefined for the negative values a plain char can have.
    if (!std::isdigit(static_cast<unsigned char>(t[k]))) return false;
  }
  return true;
}

// The slash stays on, so a file name can be appended directly: levels\a.lvl gives levels\. A path
// without a slash gives an empty text.
std::string DirectoryOf(const std::string& gamePath) {
  const size_t slash = gamePath.find_last_of("\\/");
  return slash == std::string::npos ? "" : gamePath.substr(0, slash + 1);
}

// The counts of what the World and the level hold, to tell whether a line created its record.
struct Counts {
  int entities = 0, particles = 0, constraints = 0, liquidBoxes = 0;
  size_t regions = 0, lights = 0, markers = 0, portals = 0, halfSpaces = 0, waterSpaces = 0;
};

// The trigger is kept with its counts because they can be compared only with later counts of the
// same trigger; TriggerLine checks that.
struct SlotCounts {
  const Trigger* trigger = nullptr;
  int events = 0, conditions = 0, actions = 0;
};

// Slot 0 is not used. Counting stops at the first empty slot, so slots 1, 2 and 4 filled give 2.
// The bound is tested before the slot is read.
template <size_t N>
int Filled(const std::array<std::string, N>& slots) {
  int n = 0;
  while (n + 1 < static_cast<int>(N) && !slots[n + 1].empty()) ++n;
  return n;
}

// An event, condition or action that found a slot, kept until the whole level is read, because
// CheckTriggers judges it against facts that later lines can still change.
struct TriggerText {
  Location at;
  TriggerPart part;
  std::string text;
};

// One check of one level. The reader fills world_, level_, triggers_ and camera_, and Run moves
// the problems out at its end, so a Checker serves for a single Run.
class Checker {
 public:
  Checker(const LevelCheckContext& ctx, const std::string& path) : ctx_(ctx), path_(path) {
    // Must come before reading: lines may name the world entity, id 1, as a parent although no
    // line of the level creates it.
    InitWorldEntity(world_);
  }

  std::vector<LevelProblem> Run() {
    LevelTarget target{ctx_.files,
                       world_,
                       level_,
                       triggers_,
                       camera_,
                       ctx_.images.effectBase,
                       ctx_.images.lightBase,
                       [this](const std::string& text) { readerErrors_.push_back(text); }};
    // Must be set before ReadLevel: the checks of single lines all run from this callback.
    target.observeLine = [this](const ReadLine& line) { Observe(line); };
    // A level that cannot be opened gets this one error. The later passes are skipped, as they
    // would only complain about missing players in an empty world.
    if (!ReadLevel(target, path_)) {
      Report(Severity::kError, Location{path_, 0, "", 0},
             "cannot be opened (missing, not a regular file or larger than the game reads)");
      return Sorted();
    }
    // These passes need the finished level. CheckTriggers must run before CheckRegions, because it
    // fills usedRegions_.
    FinishCamera();
    CheckBodies();
    CheckTriggers();
    CheckRegions();
    CheckPlayers();
    return Sorted();
  }

 private:
  void Report(Severity severity, const Location& at, std::string message) {
    // The order is stored beside the problem as its sort key, since LevelProblem does not hold it.
    problems_.push_back({at.order, {severity, at.path, at.line, at.text, std::move(message)}});
  }
  void Error(const Location& at, std::string message) {
    Report(Severity::kError, at, std::move(message));
  }
  void Warn(const Location& at, std::string message) {
    Report(Severity::kWarning, at, std::move(message));
  }

  std::vector<LevelProblem> Sorted() {
    // The sort is stable, so several problems of one line stay in the order in which they were
    // found.
    std::stable_sort(problems_.begin(), problems_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<LevelProblem> result;
    for (auto& entry : problems_) result.push_back(std::move(entry.second));
    return result;
  }

  Counts Now() const {
    // The values follow the order of the members of Counts; a new member has to go in the same
    // place in both.
    return Counts{world_.entityCount,       world_.particleCount,    world_.constraintCount,
                  world_.liquidBoxCount,    level_.regions.size(),   level_.lights.size(),
                  level_.markers.size(),    world_.portals.size(),   world_.halfSpaces.size(),
                  world_.waterSpaces.size()};
  }

  SlotCounts Slots() const {
    // Without a current trigger the pointer is null and the counts are zero.
    if (!triggers_.HasCurrent()) return {};
    const Trigger& t = *triggers_.current;
    return {&t, Filled(t.events), Filled(t.conditions), Filled(t.actions)};
  }

  // At this point the World and the lists already show what the line did, while before_ and slots_
  // still show the state ahead of it. The steps after Judge must run for ignored lines too, or the
  // next line would be compared with old counts and blamed for earlier reader errors.
  void Observe(const ReadLine& line) {
    // A byte-order mark before the first line does not hide its keyword from the game.
    const Location at{line.path, line.number,
                      line.number == 1 ? WithoutByteOrderMark(line.text) : line.text, ++order_};
    // Lines of trigger files come through the same callback; only their path tells them apart.
    const bool inTriggerFile = line.path != path_;
    Judge(at, line, inTriggerFile);
    readerErrors_.clear();
    before_ = Now();
    slots_ = Slots();
  }

  // line.kind is what the reader made of the line, look is what its leading word says. When they
  // differ, the line gets an error and no further checks, since its fields were read for a kind
  // its leading word does not name.
  void Judge(const Location& at, const ReadLine& line, bool inTriggerFile) {
    const std::string word = LeadingWord(at.text);
    const LineKind look = LooksLike(word);
    if (line.kind == LineKind::kNone) {
      Ignored(at, word, look, inTriggerFile);
      return;
    }
    const KindInfo& info = *InfoOf(line.kind);
    if (look != line.kind) {
      if (line.kind == LineKind::kCam && Trim(at.text) == kCameraHeader && !inTriggerFile) {
        // The canonical header sets the camera from stale fields; the Cam line after it repairs
        // that.
        pendingCameraHeader_ = at;
        return;
      }
      std::string message =
          "read as " + std::string(info.name) + " line because it holds " + Quote(info.keyword);
      if (!info.anyCase) message += " (that keyword counts anywhere in a line, with this case)";
      if (look != LineKind::kNone) {
        message += ", not as " + std::string(InfoOf(look)->name) + " line";
      }
      Error(at, message);
      return;
    }
    // Kinds with -1 fields skip both field checks; TriggerLine looks at the text of events,
    // conditions and actions instead.
    if (info.fields >= 0) FieldCount(at, info, at.text);
    if (info.fields > 0) {
      for (std::string& message : UnusableNumbers(line.fields, info.fields)) {
        Warn(at, std::move(message));
      }
    }
    if (const CostlyCount* costly = CostlyCountOf(line.kind)) {
      // Warns once per kind, at the first line past the limit: if most is 100, the 101st line gets
      // the warning and the 102nd does not.
      if (++kindCounts_[line.kind] == costly->most + 1) Warn(at, CostlyCountMessage(*costly));
    }
    switch (line.kind) {
      case LineKind::kEntity:
        EntityLine(at, line.fields);
        break;
      case LineKind::kParticle:
        ParticleLine(at, line.fields);
        break;
      case LineKind::kConstraint:
        ConstraintLine(at, line.fields);
        if (std::string stiffness = StiffnessProblem(line.fields); !stiffness.empty()) {
          Warn(at, std::move(stiffness));
        }
        break;
      case LineKind::kHalfSpace:
      case LineKind::kWaterSpace:
        Line(at, line);
        break;
      case LineKind::kLiquidBox:
        LiquidBoxLine(at, line.fields);
        break;
      case LineKind::kRegion:
        RegionLine(at, line.fields);
        break;
      case LineKind::kLight:
        LightLine(at, line.fields);
        break;
      case LineKind::kNewTrigger:
        // A NewTrigger line that leaves no current trigger was refused, which is how a full
        // trigger list shows here.
        if (!triggers_.HasCurrent()) {
          Error(at, "a level holds at most " + std::to_string(kMaxTriggers) +
                        " triggers; this one and its lines are dropped");
        } else {
          triggerLines_[triggers_.current->id] = at;
        }
        break;
      case LineKind::kConditionType:
        ConditionType(at, line.fields);
        break;
      case LineKind::kEvent:
        TriggerLine(at, at.text, TriggerPart::kEvent);
        break;
      case LineKind::kCondition:
        TriggerLine(at, at.text, TriggerPart::kCondition);
        break;
      case LineKind::kAction:
        TriggerLine(at, at.text, TriggerPart::kAction);
        break;
      case LineKind::kLoadTrigger:
        if (!FileSystem::Inside(line.fields[1])) {
          Warn(at, "the trigger file " + Quote(line.fields[1]) +
                       " leaves the game's folder: the game takes it for missing");
        }
        // Observe empties readerErrors_ after each line, so what it holds now was reported since
        // the line before this one.
        for (const std::string& error : readerErrors_) {
          Error(at, "the trigger file " + Quote(line.fields[1]) +
                        " cannot be read: the game shows " + Quote(error));
        }
        break;
      case LineKind::kCam:
        // A proper camera line makes up for a header seen earlier, so FinishCamera has nothing to
        // warn about.
        pendingCameraHeader_.reset();
        break;
      case LineKind::kMarker:
        MarkerLine(at, line.fields);
        break;
      case LineKind::kPortal:
        PortalLine(at, line.fields);
        break;
      case LineKind::kNone:
        break;
    }
  }

  // The tests go from the special to the general and the first that fits ends the search, so a
  // line gets at most one warning. Blank lines and the canonical headers get none.
  void Ignored(const Location& at, const std::string& word, LineKind look, bool inTriggerFile) {
    const std::string text = Trim(at.text);
    if (text.empty()) return;
    if (inTriggerFile && look != LineKind::kNone) {
      Warn(at,
           "ignored: a trigger file holds only NewTrigger, triggerconditiontype, Event, "
           "Condition and Action lines");
      return;
    }
    // Must come before the spelling test: "ENTITY(...)" from the canonical layout would otherwise
    // be reported as a misspelt "Entity".
    for (const char* header : kHeaders) {
      if (text == header) return;
    }
    if (const KindInfo* info = MisspeltKeyword(word)) {
      Warn(at, "ignored: the keyword is written " + Quote(info->keyword) + ", with this case");
      return;
    }
    Warn(at, "ignored: the line holds no keyword the reader knows");
  }

  // Counts in the text and not in the Fields, because fields the line leaves out still hold the
  // values of an earlier line and would look as if they had been given.
  void FieldCount(const Location& at, const KindInfo& info, const std::string& text) {
    const int given = GivenFieldCount(text);
    if (given == info.fields) return;
    const std::string what = std::string(info.keyword) + " lines have " +
                             std::to_string(info.fields) + " fields; this one has " +
                             std::to_string(given);
    if (given < info.fields) {
      Warn(at, what + ", so the rest keep the values of an earlier line");
    } else {
      Warn(at, what + "; the fields past " + std::to_string(info.fields) + " are not read");
    }
  }

  // Notes an id; a second use is reported with the line of the first.
  void Id(std::map<int32_t, Location>& ids, const Location& at, int32_t id, const char* what) {
    // emplace leaves an existing entry alone, so a third use of an id is also reported with the
    // line of the first.
    auto [it, fresh] = ids.emplace(id, at);
    if (!fresh) {
      Error(at, std::string(what) + " id " + std::to_string(id) + " is used twice (first at line " +
                    std::to_string(it->second.line) + "); lookups find only the first");
    }
  }

  void EntityLine(const Location& at, const Fields& f) {
    // An unchanged count shows that the reader created nothing. The other record kinds are judged
    // in the same way.
    if (world_.entityCount == before_.entities) {
      Error(at, "the entity table is full (" + std::to_string(kMaxEntities) +
                    " entities): the line is ignored");
      return;
    }
    // A new entity takes the last slot, so the count is its slot. The slot is the key because ids
    // can repeat.
    entityLines_[world_.entityCount] = at;
    const int32_t id = FieldInt(f[3]);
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
      // Both styles are five characters long, so "wall_red" gives "red". A type of five characters
      // or fewer gives an empty colour.
      const std::string colour = type.size() > 5 ? type.substr(5) : "";
      if (!IsColourName(colour)) {
        Warn(at, "the type " + Quote(type) + " draws in the colour " + Quote(colour) +
                     ", which is no colour name (it draws lightblue)");
      }
      // The first style found decides, so a type that holds both gets one warning.
      break;
    }
  }

  void ParticleLine(const Location& at, const Fields& f) {
    const int32_t parent = FieldInt(f[8]);
    if (world_.particleCount == before_.particles) {
      // The missing parent is tested first; if the parent exists, lack of room is the reason left
      // to report.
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
    // Id 0 has its own message and is not noted, so a second 0 is not also called a duplicate.
    if (id == 0) {
      Error(at,
            "particle id 0 marks a free slot: the game loses this particle and the ones after it");
    } else {
      Id(particleIds_, at, id, "particle");
    }
  }

  // A particle that exists, found without the lookup's own report.
  const Particle* ParticleWithId(int32_t id) const {
    for (int k = 1; k <= world_.particleCount; ++k) {
      if (world_.particles[k].id == id) return &world_.particles[k];
    }
    return nullptr;
  }

  void ConstraintLine(const Location& at, const Fields& f) {
    if (world_.constraintCount != before_.constraints) return;
    const int32_t parent = FieldInt(f[6]);
    const int32_t p1 = FieldInt(f[1]);
    const int32_t p2 = FieldInt(f[2]);
    // Each missing part gets its own error, so one line can produce three. The reasons further
    // down are considered only when nothing was missing.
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
      // With equal ids the second round would repeat the first: a constraint from missing particle
      // 7 to itself gets one error here, and if particle 7 exists the self-joining message follows
      // below.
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
  bool Full(const Location& at, size_t before, size_t now, size_t most, const char* what) {
    // Both tests are needed. A changed count means the line worked, even when it took the last
    // place; an unchanged count below the limit means another reason, which the caller has to
    // find. With a limit of 10, going from 9 to 10 is fine and staying at 10 is full.
    if (now != before || now < most) return false;
    Error(at, "a level holds at most " + std::to_string(most) + " " + what +
                  ": the line is ignored");
    return true;
  }

  // Serves both kinds because their first four fields agree: a point and then a direction. They
  // differ in the list they fill and in the place of the colour.
  void Line(const Location& at, const ReadLine& line) {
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
    // A WaterSpace has three more numbers before its colour, which is therefore field 8 and not 5.
    Colour(at, f[water ? 8 : 5]);
  }

  void Colour(const Location& at, const std::string& name) {
    // An empty name passes without a warning.
    if (!name.empty() && !IsColourName(name)) {
      Warn(at, Quote(name) + " is no colour name (exact case): it draws lightblue");
    }
  }

  void LiquidBoxLine(const Location& at, const Fields& f) {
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
    // Read as a real number and rounded to the nearest whole one, halves away from zero: 2.5
    // counts as 3.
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
    // Counts the particles the body has when this line is read; those further down the file are
    // not in it yet.
    if (box != nullptr && box->particleCount < 3) {
      Warn(at, "the container has " + std::to_string(box->particleCount) +
                   " particles; a liquid box needs an outline of three or more");
    }
  }

  void RegionLine(const Location& at, const Fields& f) {
    const int32_t id = FieldInt(f[5]);
    // The entry of the first line stays, and CheckRegions later reports an unused id there.
    auto [it, fresh] = regionLines_.emplace(id, at);
    if (!fresh) {
      Warn(at, "region id " + std::to_string(id) + " is used twice (first at line " +
                   std::to_string(it->second.line) + "); entitysinregion counts only the first");
    }
    Colour(at, f[6]);
  }

  void LightLine(const Location& at, const Fields& f) {
    const int32_t parent = FieldInt(f[4]);
    // Must be asked before the next test, which also sees an unchanged count and would blame the
    // parent for a full list.
    if (Full(at, before_.lights, level_.lights.size(), kMaxLights, "lights")) return;
    if (level_.lights.size() == before_.lights) {
      Error(at, parent == 0 ? std::string("the parent id is 0: the line has no effect")
                            : "entity " + std::to_string(parent) +
                                  " does not exist (yet): the light is not created");
      return;
    }
    const std::string& image = f[1];
    if (std::any_of(std::begin(kLightColours), std::end(kLightColours),
                    [&image](const char* c) { return image == c; })) {
      return;
    }
    if (!IsWholeNumber(image)) {
      Error(at, Quote(image) +
                    " is no light colour (green, red, blue, purple) nor an image "
                    "number; it reads as image " +
                    std::to_string(FieldInt(image)));
      // Stops here: checking the number that the bad text happens to give would only add a second
      // complaint about the same field.
      return;
    }
    Image(at, FieldInt(image));
  }

  void Image(const Location& at, int32_t image) {
    if (IsBuiltInImage(ctx_.images, image)) return;
    // Custom images are numbered without gaps from kCustomImageBase: three files take the base and
    // the two numbers after it.
    if (image >= kCustomImageBase && image < kCustomImageBase + CustomImageCount()) return;
    Warn(at, "no image has the number " + std::to_string(image));
  }

  // Lists the folder at the first number that needs it and keeps the result for the rest of the
  // check. The optional tells "not counted yet" from a count of zero.
  int CustomImageCount() {
    if (!customImages_) {
      int n = 0;
      for (const DirectoryEntry& entry : ctx_.files.ListDirectory("bmps\\custom", "*.bmp")) {
        if (!entry.isDirectory && entry.name.size() >= 4) ++n;
      }
      customImages_ = n;
    }
    return *customImages_;
  }

  void MarkerLine(const Location& at, const Fields& f) {
    if (Full(at, before_.markers, level_.markers.size(), kMaxMarkers, "markers")) return;
    if (level_.markers.size() == before_.markers) {
      Error(at, "entity " + std::to_string(FieldInt(f[1])) +
                    " does not exist (yet): the marker is not created");
      return;
    }
    // Image number 0 is accepted without a lookup.
    if (FieldInt(f[2]) != 0) Image(at, FieldInt(f[2]));
  }

  void PortalLine(const Location& at, const Fields& f) {
    if (Full(at, before_.portals, world_.portals.size(), kMaxPortals, "portals")) return;
    const int32_t id = FieldInt(f[5]);
    Id(portalIds_, at, id, "portal");
    // The two ends are compared as whole numbers, and both coordinates have to agree.
    if (FieldInt(f[1]) == FieldInt(f[3]) && FieldInt(f[2]) == FieldInt(f[4])) {
      Warn(at, "the portal has no length: it moves nothing");
    }
    const int32_t partner = FieldInt(f[6]);
    // A partner of 0 asks for no connection. The size test makes sure that back() is the portal of
    // this line. A partner not found now may still follow in the file, so CheckBodies decides once
    // everything is read.
    if (partner != 0 && world_.portals.size() != before_.portals &&
        world_.portals.back().connected == nullptr) {
      laterPortals_.push_back({at, partner});
    }
  }

  void ConditionType(const Location& at, const Fields& f) {
    if (!triggers_.HasCurrent()) {
      Error(at, "no trigger to set: the line comes before the first NewTrigger");
    } else if (f[1] != "and" && f[1] != "or") {
      Error(at, Quote(f[1]) +
                    " is neither \"and\" nor \"or\": a trigger without events never "
                    "fires with it");
    }
  }

  // Follows a line through the steps of storing it: there must be a trigger, a text up to the
  // first ")", and a free slot. Text lost after that ")" or past the length limit is reported, but
  // what was kept is still checked.
  void TriggerLine(const Location& at, const std::string& text, TriggerPart part) {
    const std::string cut = CutTriggerText(text);
    if (!triggers_.HasCurrent()) {
      Error(at, "no trigger to add to: the line comes before the first NewTrigger");
      return;
    }
    if (cut.empty()) {
      Error(at, "the line has no \")\", so nothing is added");
      return;
    }
    const size_t end = text.find(')') + 1;
    const std::string rest = Trim(text.substr(end));
    // Closing brackets alone may follow, as the outer one of "Action(a(1))" does. In
    // "Action(a(1),b(2))" the text ",b(2))" comes after the first ")" and is reported as lost.
    if (rest != ")" && rest.find_first_not_of(')') != std::string::npos) {
      Error(at, "the " + std::string(TriggerPartName(part)) +
                    " ends at the first \")\": " + Quote(text.substr(end)) + " is lost");
    }
    if (cut.size() > kMaxTriggerText) {
      Warn(at, "the " + std::string(TriggerPartName(part)) + " is longer than " +
                   std::to_string(kMaxTriggerText) + " bytes: the game keeps only its start");
    }
    const SlotCounts now = Slots();
    const bool sameTrigger = now.trigger == slots_.trigger;
    // Counts of another trigger say nothing about this one, so the comparison then starts from 0.
    const int before = !sameTrigger                      ? 0
                       : part == TriggerPart::kEvent     ? slots_.events
                       : part == TriggerPart::kCondition ? slots_.conditions
                                                         : slots_.actions;
    const int after = part == TriggerPart::kEvent       ? now.events
                      : part == TriggerPart::kCondition ? now.conditions
                                                        : now.actions;
    // A text was cut and a trigger exists, so an unchanged count means that its slots are full.
    if (after == before) {
      const int most = part == TriggerPart::kEvent       ? kMaxTriggerEvents
                       : part == TriggerPart::kCondition ? kMaxTriggerConditions
                                                         : kMaxTriggerActions;
      Error(at, "the trigger holds " + std::to_string(most) + " " + TriggerPartName(part) +
                    "s already: this one is dropped");
      return;
    }
    // Only texts that got a slot are kept; a dropped one is not checked any further.
    texts_.push_back({at, part, cut});
  }

  void FinishCamera() {
    // Can be decided only after the last line, because the Cam line may come anywhere below the
    // header.
    if (pendingCameraHeader_) {
      Warn(*pendingCameraHeader_,
           "read as a camera line because it holds \"cam\", and no Cam "
           "line after it sets the camera again");
    }
  }

  void CheckBodies() {
    for (int k = 1; k <= world_.entityCount; ++k) {
      // Waits for the end of the file, since particles may come long after their entity. The world
      // entity is left out: it may be empty, and it has no line to report.
      if (world_.entities[k].particleCount == 0 && world_.entities[k].id != kWorldEntityId) {
        Warn(entityLines_[k], "the body has no particles: it is neither drawn nor simulated");
      }
    }
    for (const auto& [at, partner] : laterPortals_) {
      // A partner found now was missing when the portal was read, so it must have come later in
      // the file.
      if (FindPortalById(world_, partner) != nullptr) {
        Warn(at, "portal " + std::to_string(partner) +
                     " comes later in the file, so this portal stays unconnected; connect it "
                     "with connectportal");
      } else {
        Error(at, "portal " + std::to_string(partner) + " does not exist");
      }
    }
  }

  void CheckTriggers() {
    TriggerFacts facts{world_, level_, triggers_.triggerCount, {}, {}, nullptr};
    const std::string here = DirectoryOf(path_);
    facts.levelFileExists = [this, here](const std::string& file) {
      // A level file counts as present in the levels folder or beside the level being checked.
      return ctx_.files.Exists("levels\\" + file) || ctx_.files.Exists(here + file);
    };
    // The names that actions make are gathered in a pass of their own, because a text may use a
    // name that only a later action makes.
    for (const TriggerText& t : texts_) {
      if (t.part == TriggerPart::kAction) NoteMadeNames(t.text, facts);
    }
    for (const TriggerText& t : texts_) {
      // Besides its findings, the call notes in usedRegions_ which regions the text uses.
      for (TextFinding& finding : CheckTriggerText(t.part, t.text, facts, usedRegions_)) {
        Report(finding.severity, t.at, std::move(finding.message));
      }
    }
    for (const Trigger& trigger : triggers_.list) {
      // Without this test the lookups below would add an empty Location for a trigger whose line
      // was not noted, and report the problem without a place.
      if (triggerLines_.count(trigger.id) == 0) continue;
      if (trigger.actions[1].empty()) Warn(triggerLines_[trigger.id], "the trigger has no actions");
      for (std::string& message : GrowthProblems(trigger)) {
        Warn(triggerLines_[trigger.id], std::move(message));
      }
    }
  }

  // A region with a colour paints an area even when no trigger watches it; one without does
  // nothing at all.
  void CheckRegions() {
    for (const auto& [id, at] : regionLines_) {
      if (usedRegions_.count(id) != 0) continue;
      const bool painted =
          std::any_of(level_.regions.begin(), level_.regions.end(),
                      [id = id](const Region& r) { return r.id == id && !r.type.empty(); });
      if (!painted) {
        Warn(at, "no trigger uses region " + std::to_string(id) +
                     ", and without a colour it is not drawn either");
      }
    }
  }

  // Looks for the bodies by type first, for messages that name a line, and then asks the finders
  // FindPlayer1 and FindPlayer2 for the verdict.
  void CheckPlayers() {
    struct Wanted {
      const char* type;
      const char* refusal;
      bool (*find)(World&, Player&);
    };
    const Wanted wanted[] = {{"player", "player 1 Not found !", FindPlayer1},
                             {"player2", "player 2 Not found !", FindPlayer2}};
    for (const Wanted& w : wanted) {
      std::vector<int> slots;
      for (int k = 1; k <= world_.entityCount; ++k) {
        if (world_.entities[k].type == w.type) slots.push_back(k);
      }
      // One more than the last line's order, so a missing player is listed after all problems of
      // single lines.
      const Location whole{path_, 0, "", order_ + 1};
      if (slots.empty()) {
        Error(whole, std::string("no body of type \"") + w.type +
                         "\": the game refuses the level (" + Quote(w.refusal) + ")");
        continue;
      }
      // Every body but the last gets a warning: of bodies in slots 2, 5 and 9, those in 2 and 5
      // are reported, each with the line of 9.
      for (size_t k = 0; k + 1 < slots.size(); ++k) {
        Warn(entityLines_[slots[k]], std::string("another body of type \"") + w.type +
                                         "\" follows at line " +
                                         std::to_string(entityLines_[slots.back()].line) +
                                         ": the player steers only the last one");
      }
      const Entity& body = world_.entities[slots.back()];
      // Worked out before the finder is asked and shown only if it refuses. The first shortage
      // wins: a body with 3 particles gets that reason even if it also lacks constraints.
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

  // Held by reference, so the context must outlive the Checker.
  const LevelCheckContext& ctx_;
  std::string path_;
  World world_;
  LevelObjects level_;
  Triggers triggers_;
  Camera camera_;

  int order_ = 0;
  // The counts after the previous line; a line created something if Now() differs from them.
  Counts before_;
  SlotCounts slots_;
  std::vector<std::string> readerErrors_;
  std::vector<std::pair<int, LevelProblem>> problems_;
  std::map<int, Location> entityLines_;  // by entity slot
  std::map<int32_t, Location> entityIds_, particleIds_, portalIds_;
  std::map<int32_t, Location> regionLines_;  // the first region of each id
  std::map<int, Location> triggerLines_;     // the NewTrigger line of each trigger id
  // Portals whose partner was not there yet, each with the id it asked for.
  std::vector<std::pair<Location, int32_t>> laterPortals_;
  std::vector<TriggerText> texts_;
  std::set<int32_t> usedRegions_;
  std::optional<Location> pendingCameraHeader_;
  std::optional<int> customImages_;
  std::map<LineKind, size_t> kindCounts_;  // lines of each costly kind so far
};

}  // namespace

std::vector<LevelProblem> CheckLevel(const LevelCheckContext& ctx, const std::string& path) {
  return Checker(ctx, path).Run();
}

// 0 without problems, 1 with warnings only, 2 as soon as one is an error; the highest value wins,
// whatever the order.
int CheckExitCode(const std::vector<LevelProblem>& problems) {
  int code = 0;
  for (const LevelProblem& problem : problems) {
    code = std::max(code, problem.severity == Severity::kError ? 2 : 1);
  }
  return code;
}

std::string FormatProblem(const LevelProblem& problem) {
  std::string text = problem.path;
  if (problem.line > 0) text += ":" + std::to_string(problem.line);
  text += problem.severity == Severity::kError ? ": error: " : ": warning: ";
  text += problem.message + "\n";
  if (problem.line > 0) text += "    " + problem.text + "\n";
  return text;
}

}  // namespace tandem

/*
 * Carries out the actions of triggers. RunActions goes through the slots of a firing trigger and
 * hands each text to RunAction, which splits it, puts variable values into the fields, charges the
 * work and calls the handler from one table; the word list for other code is built from the same
 * table. Handlers change the game through the shared context. A kStop result ends the firing at
 * once, because by then the running trigger may be erased, the level replaced or the work budget
 * spent, and the caller's iterator must not be used again.
 */
#include "script/actions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

#include "gameplay/buffs.h"
#include "gameplay/camera.h"
#include "gameplay/effect_state.h"
#include "gameplay/position_handle.h"
#include "gameplay/weather_choice.h"
#include "gui/widgets.h"
#include "gui/window.h"
#include "level/level_objects.h"
#include "level/progress.h"
#include "level/region_inside.h"
#include "level/split_command.h"
#include "physics/vec2.h"
#include "physics/world.h"
#include "platform/file_system.h"
#include "platform/plain_text.h"
#include "platform/platform.h"
#include "script/messages.h"
#include "script/script_context.h"
#include "script/script_limits.h"
#include "script/script_state.h"
#include "script/variables.h"

namespace tandem {

namespace {

constexpr int kInfoWindowWidth = 150;
constexpr int kInfoWindowHeight = 80;
constexpr int kInfoWindowMargin = 160 + kWindowBorder;
constexpr int kInfoWindowGap = 10;

void Error(const ScriptContext& ctx, const std::string& text, int32_t life = 1000) {
  AddMessage(ctx.board, text, life, 255, 0, 0);
}

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647. Explode computes in 64 bits
// and narrows through this.
int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The buffs "addbuff" can put on an entity, by the names triggers give them.
using BuffAdder = bool (*)(BuffList&, Random&, const FollowedPosition&, int32_t);
struct NamedBuff {
  const char* name;
  BuffAdder add;
};
constexpr NamedBuff kNamedBuffs[] = {{"fire", AddFireBuff},   {"water", AddWaterBuff},
                                     {"shock", AddShockBuff}, {"blink", AddBlinkBuff},
                                     {"dust", AddDustBuff},   {"bubble", AddBubbleBuff}};

// Names are compared exactly, so "Fire" finds no buff although action words are matched without
// regard to case. An unknown name adds nothing and returns false.
bool AddNamedBuff(const ScriptContext& ctx, const std::string& name, const Entity& entity,
                  int32_t duration) {
  for (const NamedBuff& buff : kNamedBuffs) {
    if (name == buff.name) {
      return buff.add(ctx.effectState.buffs, ctx.random, FollowEntityCenter(ctx.world, entity),
                      duration);
    }
  }
  return false;
}

void Notice(const ScriptContext& ctx, const std::string& text) { AddMessage(ctx.board, text, 1000, 0, 150, 250); }

bool LevelFileExists(const ScriptContext& ctx, const std::string& path) {
  return ctx.platform.Files().Exists(path);
}

// Makes path the level and loads it with both players, as the Return key does.
void LoadLevelAt(const ScriptContext& ctx, const std::string& path) {
  // The restart callback takes no path, so the new one must be in place before the call.
  ctx.levelPath = path;
  ctx.restartLevel();
}

// Sets one ability switch of both players from a 1/0 field.
void SwitchAbility(const ScriptContext& ctx, uint8_t Player::*flag, const std::string& field,
                   const std::string& ability, const std::string& action) {
  // The flags mean disabled, so 1 takes the ability away and 0 gives it back. Any other number is
  // reported and leaves both players as they were.
  const int32_t value = FieldInt(field);
  if (value != 0 && value != 1) {
    Error(ctx, action + "(1/0) -> parameter has to be 1 or 0");
    return;
  }
  for (Player& player : ctx.players) player.*flag = static_cast<uint8_t>(value);
  Notice(ctx, "ability " + ability + (value == 1 ? " disabled!" : " enabled!"));
}

// Writes the number of entities in a region to a variable. If the variable or the region is
// missing, nothing is written and an old value stays. When several regions share the id, the first
// in the list is used.
void EntitiesInRegion(const ScriptContext& ctx, const Fields& f) {
  Variable* variable = FindVariable(ctx.script.variables, f[1]);
  const int32_t regionId = FieldInt(f[2]);
  const Region* region = nullptr;
  for (const Region& r : ctx.level.regions) {
    if (r.id == regionId) {
      region = &r;
      break;
    }
  }
  if (variable == nullptr || region == nullptr) return;
  // For "all" the count the region already keeps is used without walking the bodies. A type name
  // needs the walk below, which tests each body's centre, and its spelling must match exactly.
  if (Lower(f[3]) == "all") {
    variable->value = std::to_string(region->count);
    return;
  }
  int32_t count = 0;
  const World& world = ctx.world;
  for (int k = 1; k <= world.entityCount; ++k) {
    const Entity& e = world.entities[k];
    if (e.type == f[3] && RegionContainsCenter(*region, e)) ++count;
  }
  variable->value = std::to_string(count);
}

void CreateInfoWindow(const ScriptContext& ctx, const std::string& title) {
  // Checked before anything is changed, so a refused window does not move the stacking position
  // for the next one.
  if (ctx.gui.windows.size() >= kMaxWindows) {
    ReportLimit(ctx.board, LimitKind::kWindows);
    return;
  }
  const int x = RoundToInt(ctx.camera.screenWidth) - kInfoWindowMargin;
  CreateWindow(ctx.gui, x, ctx.script.infoWindowY, kInfoWindowWidth, kInfoWindowHeight,
               CutText(title, kMaxShownText));
  // CreateWindow leaves the new window as the current one, which is how it is reached here.
  Window& window = *ctx.gui.current;
  window.closeState = window.minimiseState = window.maximiseState = -1;
  CreateText(ctx.gui, window, 5, 40, "");
  // The next info window goes below this one: a height of 80 advances the position by 90 plus two
  // borders.
  ctx.script.infoWindowY = static_cast<int16_t>(ctx.script.infoWindowY + window.height +
                                                2 * kWindowBorder + kInfoWindowGap);
}

// Moves the body so that its centre lands in the middle of the region. An unknown entity or region
// id changes nothing.
void MoveEntityToRegions(const ScriptContext& ctx, int32_t entityId, int32_t regionId) {
  Entity* entity = FindEntityById(ctx.world, entityId);
  if (entity == nullptr) return;
  for (const Region& region : ctx.level.regions) {
    if (region.id != regionId) continue;
    // Converting to double before the sum keeps the half: edges at 10 and 15 give a middle of
    // 12.5.
    const Vec2 d{(static_cast<double>(region.minx) + region.maxx) / 2 - entity->center.x,
                 (static_cast<double>(region.miny) + region.maxy) / 2 - entity->center.y};
    for (int k = 1; k <= entity->particleCount; ++k) {
      // Both positions move by the same offset because their difference is the particle's motion.
      // Shifting p alone would turn the jump into a huge speed.
      entity->P(k)->p += d;
      entity->P(k)->oldp += d;
    }
  }
}

// Lengthens the last step of each particle by moving p and leaving oldp behind. A step of (3, 4)
// with amount 10 gains (6, 8) and becomes (9, 12), so its length grows from 5 to 15. A negative
// amount shortens it.
void Boost(World& world, int32_t entityId, double amount) {
  for (int k = 1; k <= world.entityCount; ++k) {
    Entity& e = world.entities[k];
    if (e.id != entityId) continue;
    for (int j = 1; j <= e.particleCount; ++j) {
      Particle& p = *e.P(j);
      p.p += Normalize(p.p - p.oldp) * amount;
    }
  }
}

// Removes the trigger with that id; kStop when it was the running one or none is left.
ActionResult DeleteTrigger(Triggers& triggers, std::list<Trigger>::iterator running, int32_t id) {
  for (auto it = triggers.list.begin(); it != triggers.list.end(); ++it) {
    if (it->id != id) continue;
    // Compared before the erase, since erasing invalidates the iterator if both name the same
    // trigger.
    const bool wasRunning = it == running;
    triggers.list.erase(it);
    if (wasRunning) {
      // The shared current iterator pointed at the erased element, so it is parked at the end of
      // the list.
      triggers.current = triggers.list.end();
      return ActionResult::kStop;
    }
    // The list can be empty here only if running is not one of its elements; otherwise the running
    // trigger would still be in it.
    return triggers.list.empty() ? ActionResult::kStop : ActionResult::kContinue;
  }
  return ActionResult::kContinue;
}


// A row of the action table: the word with its fields, what it does, and what it walks besides
// its own record (nullptr: nothing).
struct ActionRow {
  TriggerWord word;
  ActionResult (*run)(const ScriptContext& ctx, std::list<Trigger>::iterator running,
                      const Fields& f);
  int32_t (*walks)(const ScriptContext& ctx);
};

// Walks of the lists an action reads besides its own record, in units of trigger work.
int32_t WalksBodiesAndRegions(const ScriptContext& ctx) {
  return WalkWork(static_cast<size_t>(ctx.world.entityCount) + ctx.level.regions.size());
}
int32_t WalksParticles(const ScriptContext& ctx) {
  return WalkWork(static_cast<size_t>(ctx.world.particleCount));
}
int32_t WalksTimers(const ScriptContext& ctx) { return WalkWork(ctx.script.timers.size()); }
int32_t WalksTriggers(const ScriptContext& ctx) { return WalkWork(ctx.triggers.list.size()); }
int32_t WalksPortals(const ScriptContext& ctx) { return WalkWork(ctx.world.portals.size()); }
int32_t WalksVariables(const ScriptContext& ctx) {
  return WalkWork(ctx.script.variables.list.size());
}

constexpr ActionResult kGoOn = ActionResult::kContinue;
using It = std::list<Trigger>::iterator;
using U = FieldUse;
using G = WordGrowth;

// Every action of the trigger language: its word and fields, what it does and what it walks.
const std::vector<ActionRow>& ActionRows() {
  const WordField entity{"entity", U::kEntityId};
  const WordField region{"region", U::kRegionId};
  const WordField variable{"variable", U::kVariable};
  const std::vector<WordField> line = {{"text", U::kText},
                                       {"life", U::kInt},
                                       {"red", U::kInt},
                                       {"green", U::kInt},
                                       {"blue", U::kInt}};
  // The handlers capture nothing, which lets them convert to the plain function pointers of
  // ActionRow; what they need arrives through ctx, running and f. Fields count from 1, so f[1] is
  // the first argument after the word. A new action needs just a row here, with a walk function if
  // it goes through a list that can grow long.
  static const std::vector<ActionRow> kRows = {
      {{"newvar", {{"variable", U::kNewVariable}, {"value", U::kText}}, 2, G::kCreates},
       [](const ScriptContext& ctx, It, const Fields& f) {
         if (!NewVar(ctx.script.variables, f[1], f[2])) {
           ReportLimit(ctx.board, LimitKind::kVariables);
         }
         return kGoOn;
       },
       nullptr},
      {{"setvar", {variable, {"value", U::kText}}, 2},
       [](const ScriptContext& ctx, It, const Fields& f) {
         SetVar(ctx.script.variables, f[1], f[2]);
         return kGoOn;
       },
       WalksVariables},
      {{"incvar", {variable, {"amount", U::kInt}}, 2},
       [](const ScriptContext& ctx, It, const Fields& f) {
         IncVar(ctx.script.variables, f[1], FieldInt(f[2]));
         return kGoOn;
       },
       WalksVariables},
      {{"entitysinregion", {variable, region, {"type", U::kTypeOrAll}}, 3},
       [](const ScriptContext& ctx, It, const Fields& f) {
         EntitiesInRegion(ctx, f);
         return kGoOn;
       },
       WalksBodiesAndRegions},
      {{"createtip", line, 5, G::kCreates},
       [](const ScriptContext& ctx, It, const Fields& f) {
         // The sound belongs to a tip that was really created, so it is raised only when CreateTip
         // reports success.
         if (CreateTip(ctx.board, f[1], FieldInt(f[2]), static_cast<int16_t>(FieldInt(f[3])),
                       static_cast<int16_t>(FieldInt(f[4])),
                       static_cast<int16_t>(FieldInt(f[5])))) {
           ctx.world.sounds.RaiseOnScreen(SoundKind::kTip);
         }
         return kGoOn;
       },
       nullptr},
      {{"createcommandcallback", line, 5, G::kCreates},
       [](const ScriptContext& ctx, It, const Fields& f) {
         AddMessage(ctx.board, f[1], FieldInt(f[2]), static_cast<int16_t>(FieldInt(f[3])),
                    static_cast<int16_t>(FieldInt(f[4])), static_cast<int16_t>(FieldInt(f[5])));
         return kGoOn;
       },
       nullptr},
      {{"createinfowindow", {{"title", U::kText}}, 0, G::kCreates},
       [](const ScriptContext& ctx, It, const Fields& f) {
         CreateInfoWindow(ctx, f[1]);
         return kGoOn;
       },
       nullptr},
      {{"setwindowtext", {{"text", U::kText}}, 0},
       [](const ScriptContext& ctx, It, const Fields& f) {
         SetWindowText(ctx.gui, CutText(f[1], kMaxShownText));
         return kGoOn;
       },
       nullptr},
      {{"loadworld", {{"file", U::kLevelFile}}, 1, G::kEnds},
       [](const ScriptContext& ctx, It, const Fields& f) {
         const std::string path = ctx.levelDirectory + f[1];
         // Tested before the level path is touched, so a wrong file name leaves the running level
         // as it is and the remaining actions go on.
         if (!LevelFileExists(ctx, path)) {
           Error(ctx, path + " not loaded...");
           return kGoOn;
         }
         LoadLevelAt(ctx, path);
         // The triggers may have been replaced by the load, so the rest of this one must not be
         // read.
         return ActionResult::kStop;
       },
       nullptr},
      {{"startnextworld", {}, 0, G::kEnds},
       [](const ScriptContext& ctx, It, const Fields&) {
         const std::string path = NextLevelPath(ctx.levelPath);
         if (!LevelFileExists(ctx, path)) {
           Error(ctx, path + " not loaded.", 200);
           return kGoOn;
         }
         // The callback is optional and has to run before the load, while levelPath still names
         // the level that was finished.
         if (ctx.finishLevel) ctx.finishLevel(path);
         LoadLevelAt(ctx, path);
         return ActionResult::kStop;
       },
       nullptr},
      {{"restartlevel", {}, 0, G::kEnds},
       [](const ScriptContext& ctx, It, const Fields&) {
         if (!LevelFileExists(ctx, ctx.levelPath)) return kGoOn;
         ctx.restartLevel();
         return ActionResult::kStop;
       },
       nullptr},
      {{"savemomentanlevel", {}, 0},
       [](const ScriptContext& ctx, It, const Fields&) {
         // While frames are being simulated again the save is skipped, so replaying them does not
         // write progress another time.
         if (!ctx.resimulating) SaveProgress(ctx.platform, ctx.levelPath);
         return kGoOn;
       },
       nullptr},
      {{"createtimer", {{"timer", U::kNewTimer}}, 1, G::kCreates},
       [](const ScriptContext& ctx, It, const Fields& f) {
         if (ctx.script.timers.size() >= kMaxTimers) {
           ReportLimit(ctx.board, LimitKind::kTimers);
         } else {
           // The id is not checked against existing timers. Several timers may share one, and
           // resetting or deleting by id then affects all of them.
           ctx.script.timers.push_back(Timer{0, FieldInt(f[1])});
         }
         return kGoOn;
       },
       nullptr},
      {{"resettimer", {{"timer", U::kTimerId}}, 1},
       [](const ScriptContext& ctx, It, const Fields& f) {
         const int32_t id = FieldInt(f[1]);
         for (Timer& timer : ctx.script.timers) {
           if (timer.id == id) timer.ticks = 0;
         }
         return kGoOn;
       },
       WalksTimers},
      {{"deletetimer", {{"timer", U::kTimerId}}, 1},
       [](const ScriptContext& ctx, It, const Fields& f) {
         const int32_t id = FieldInt(f[1]);
         ctx.script.timers.remove_if([id](const Timer& timer) { return timer.id == id; });
         return kGoOn;
       },
       WalksTimers},
      {{"deletethistrigger", {}, 0, G::kEnds},
       [](const ScriptContext& ctx, It running, const Fields&) {
         // The erase makes running invalid, so current is reset and kStop keeps RunActions from
         // reading the next slot.
         ctx.triggers.list.erase(running);
         ctx.triggers.current = ctx.triggers.list.end();
         return ActionResult::kStop;
       },
       nullptr},
      {{"deletetrigger", {{"trigger", U::kTriggerId}}, 1},
       [](const ScriptContext& ctx, It running, const Fields& f) {
         return DeleteTrigger(ctx.triggers, running, FieldInt(f[1]));
       },
       WalksTriggers},
      {{"setentitypositiontoregion", {entity, region}, 2},
       [](const ScriptContext& ctx, It, const Fields& f) {
         MoveEntityToRegions(ctx, FieldInt(f[1]), FieldInt(f[2]));
         return kGoOn;
       },
       WalksBodiesAndRegions},
      {{"explode", {entity, {"strength", U::kInt}}, 2},
       [](const ScriptContext& ctx, It, const Fields& f) {
         if (const Entity* body = FindEntityById(ctx.world, FieldInt(f[1]))) {
           Explode(ctx.world, ctx.camera, ctx.effectState, ctx.random, *body, FieldInt(f[2]));
         }
         return kGoOn;
       },
       WalksParticles},
      {{"boost", {entity, {"amount", U::kReal}}, 2},
       [](const ScriptContext& ctx, It, const Fields& f) {
         Boost(ctx.world, FieldInt(f[1]), FieldReal(f[2]));
         return kGoOn;
       },
       WalksBodiesAndRegions},
      {{"weather", {{"name", U::kText}}, 0},
       [](const ScriptContext& ctx, It, const Fields& f) {
         ctx.weatherChoice.weatherName = f[1];
         return kGoOn;
       },
       nullptr},
      {{"weatherbg", {{"red", U::kInt}, {"green", U::kInt}, {"blue", U::kInt}}, 3},
       [](const ScriptContext& ctx, It, const Fields& f) {
         ctx.weatherChoice.targetRed = static_cast<int16_t>(FieldInt(f[1]));
         ctx.weatherChoice.targetGreen = static_cast<int16_t>(FieldInt(f[2]));
         ctx.weatherChoice.targetBlue = static_cast<int16_t>(FieldInt(f[3]));
         return kGoOn;
       },
       nullptr},
      {{"disableshock", {{"switch", U::kSwitch}}, 1},
       [](const ScriptContext& ctx, It, const Fields& f) {
         SwitchAbility(ctx, &Player::shockDisabled, f[1], "shock", "disableshock");
         return kGoOn;
       },
       nullptr},
      {{"disablegrab", {{"switch", U::kSwitch}}, 1},
       [](const ScriptContext& ctx, It, const Fields& f) {
         SwitchAbility(ctx, &Player::grabDisabled, f[1], "grab", "disablegrab");
         return kGoOn;
       },
       nullptr},
      {{"connectportal", {{"portal", U::kPortalId}, {"partner", U::kPortalOrNone}}, 2},
       [](const ScriptContext& ctx, It, const Fields& f) {
         // The link is set in one direction only; a pair that works both ways needs a second
         // action with the ids swapped. If no partner is found, the existing link is cleared.
         if (Portal* portal = FindPortalById(ctx.world, FieldInt(f[1]))) {
           portal->connected = FindPortalById(ctx.world, FieldInt(f[2]));
         }
         return kGoOn;
       },
       WalksPortals},
      {{"addbuff", {entity, {"buff", U::kBuffName}, {"duration", U::kInt}}, 3},
       [](const ScriptContext& ctx, It, const Fields& f) {
         // The result is ignored, so an unknown buff name passes without a message.
         if (const Entity* body = FindEntityById(ctx.world, FieldInt(f[1]))) {
           AddNamedBuff(ctx, f[2], *body, FieldInt(f[3]));
         }
         return kGoOn;
       },
       WalksBodiesAndRegions},
  };
  return kRows;
}

// Expects a lower-case name, as the words in the table are. An unknown name gives nullptr, which
// RunAction reports.
const ActionRow* FindAction(const std::string& name) {
  for (const ActionRow& row : ActionRows()) {
    if (name == row.word.name) return &row;
  }
  return nullptr;
}

}  // namespace

const std::vector<TriggerWord>& ActionWords() {
  // Built once on the first call from the action table, so the list of words cannot drift from
  // what RunAction accepts.
  static const std::vector<TriggerWord> kWords = [] {
    std::vector<TriggerWord> words;
    for (const ActionRow& row : ActionRows()) words.push_back(row.word);
    return words;
  }();
  return kWords;
}

const std::vector<std::string>& BuffNames() {
  static const std::vector<std::string> kNames = [] {
    std::vector<std::string> names;
    for (const NamedBuff& buff : kNamedBuffs) names.emplace_back(buff.name);
    return names;
  }();
  return kNames;
}

std::string NextLevelPath(const std::string& levelPath) {
  // The first underscore separates the fixed part from the number, so the path must not hold an
  // earlier one. For "level_7.lvl" the head is "level_", and a number read as 7 gives
  // "level_8.lvl". Without an underscore the whole path is read as the number and the head is
  // empty.
  const size_t underscore = levelPath.find('_');
  const std::string head =
      underscore == std::string::npos ? "" : levelPath.substr(0, underscore + 1);
  const std::string tail =
      underscore == std::string::npos ? levelPath : levelPath.substr(underscore + 1);
  const auto number = static_cast<int16_t>(FieldInt(tail));
  return head + std::to_string(static_cast<int16_t>(number + 1)) + ".lvl";
}

// Throws the particles around an entity outwards, sets their bodies on fire, then adds the
// explosion effect, fire on the entity itself and a camera shake. The random draws share one
// generator, so adding, dropping or reordering them changes the results that follow.
void Explode(World& world, Camera& camera, EffectState& effects, Random& random,
             const Entity& entity, int32_t strength) {
  const double s = strength;
  const int64_t s64 = strength;
  const Vec2 center = entity.center;
  // This is a squared radius, compared with the squared distance so that far particles need no
  // square root. Strength 100 reaches 150 pixels, or 22,500 squared.
  const double reach = RoundEven((1.5 * s) * (1.5 * s));
  for (int k = 1; k <= world.particleCount; ++k) {
    Particle& particle = world.particles[k];
    const Vec2 d = center - particle.p;
    const double q = RoundEven(d.x * d.x + d.y * d.y);
    // Skips particles out of reach, those without a body, the exploding entity's own and those
    // whose body has zero mass.
    if (!(q < reach) || particle.parent == nullptr || particle.parent->id == entity.id ||
        particle.parent->m == 0.0f) {
      continue;
    }
    const double dist = RoundEven(std::sqrt(q));
    // A particle on the centre has no direction to be thrown in, but its body still burns.
    if (dist != 0.0) {
      const Vec2 u = d / dist;
      // The vector d points to the centre, so subtracting it pushes outwards. The push weakens
      // with the root of the distance: at strength 100 it is 20 pixels from 25 away and 10 from
      // 100 away.
      particle.p -= u * (s / std::sqrt(dist));
    }
    // This runs for each particle in reach, so a body with several of them has AddFireBuff called
    // several times, each with its own random duration.
    const int32_t burn = ClampToInt32(random(RoundToInt(4.5 * s)) - s64);
    AddFireBuff(effects.buffs, random, FollowEntityCenter(world, *particle.parent), burn);
  }
  // Integer division drops the fraction: strength 100 passes 5, and anything from 0 to 19 passes
  // 0.
  AddExplosionBuff(effects, random, RoundToInt(center.x), RoundToInt(center.y), strength / 20);
  // Multiplied in 64 bits because five times a large strength would overflow 32: 500,000,000 gives
  // 2,500,000,000, which is then clamped.
  AddFireBuff(effects.buffs, random, FollowEntityCenter(world, entity),
              random(ClampToInt32(5 * s64)));
  SetShake(camera, strength / 4);
}

ActionResult RunAction(const ScriptContext& ctx, std::list<Trigger>::iterator running,
                       const std::string& text) {
  Command command = SplitCommand(text);
  Fields& f = command.fields;
  int32_t lookups = 0;
  // Values are put in after the split, so one that contains a separator stays inside its field.
  // The action word itself is not substituted. The counter collects the lookups for the charge
  // below.
  for (int k = 1; k <= kMaxFields; ++k) f[k] = SubstituteVars(ctx.script.variables, f[k], lookups);
  const std::string name = Lower(command.name);
  const ActionRow* row = FindAction(name);
  ScriptState& script = ctx.script;
  // Each variable looked up and each walk of a long list counts against the frame's trigger work.
  const int64_t work = int64_t{lookups} * WalkWork(script.variables.list.size()) +
                       (row != nullptr && row->walks != nullptr ? row->walks(ctx) : 0);
  // The charge stops at 0 and does not block this action: with 6 units left and 10 due it still
  // runs, and the next call of SpendTriggerWork fails. The sum is taken in 64 bits so that many
  // lookups in a long list cannot overflow.
  script.triggerWorkLeft =
      static_cast<int32_t>(std::max<int64_t>(0, script.triggerWorkLeft - work));
  if (row != nullptr) return row->run(ctx, running, f);
  if (!name.empty()) Error(ctx, "unknown action : " + name);
  return ActionResult::kContinue;
}

// Runs the slots in order from 1. A firing with three filled slots costs 4 units plus whatever
// RunAction charges for lookups and walks; empty slots are free.
ActionResult RunActions(const ScriptContext& ctx, std::list<Trigger>::iterator running) {
  // A firing costs one unit besides its actions, so firings without actions are counted too.
  if (!SpendTriggerWork(ctx, 1)) return ActionResult::kStop;
  for (int i = 1; i <= kMaxTriggerActions; ++i) {
    // An empty slot has an empty name, which does nothing.
    if (running->actions[i].empty()) continue;
    if (!SpendTriggerWork(ctx, 1)) return ActionResult::kStop;
    // A copy: the action may remove the trigger that holds the text.
    const std::string text = running->actions[i];
    // Going on to the next slot reads through running again, which is valid only while no action
    // has returned kStop.
    if (RunAction(ctx, running, text) == ActionResult::kStop) return ActionResult::kStop;
  }
  return ActionResult::kContinue;
}

// Takes the amount from the frame's budget or refuses it whole. A refusal also gives up the
// remainder: with 3 units left, a request for 5 fails and leaves 0, so a later request for 1 fails
// too. This stops further firings instead of letting cheap ones slip through.
bool SpendTriggerWork(const ScriptContext& ctx, int32_t amount) {
  if (ctx.script.triggerWorkLeft < amount) {
    ctx.script.triggerWorkLeft = 0;
    ReportLimit(ctx.board, LimitKind::kTriggerWork);
    return false;
  }
  ctx.script.triggerWorkLeft -= amount;
  return true;
}

}  // namespace tandem

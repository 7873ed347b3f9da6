/*
 * Writes the state of the players, camera, key bindings, effects and weather as JSON, changing
 * none of it. Small helpers each turn one record into an object, and the exported functions gather
 * those objects into arrays. The players, camera and key map are returned as values of their own,
 * while the Add functions put their fields into an object the caller passes in. Constraint
 * pointers are written through WorldSlots, and followed positions as the parts of their handle.
 */
#include "gameplay/gameplay_dump.h"

#include <utility>

#include "gameplay/camera.h"
#include "gameplay/effect_state.h"
#include "gameplay/key_map.h"
#include "gameplay/player.h"
#include "gameplay/position_handle.h"
#include "gameplay/weather_state.h"

namespace tandem {

namespace {

// entity and spinIndex are already numbers and go out as they stand; the diagonals and the grab
// are pointers, which mean nothing outside this run, so slots.Of translates them.
DumpJson PlayerDump(const Player& player, const WorldSlots& slots) {
  return DumpFields()("entity", player.entity)("diagonal1", slots.Of(player.diagonal1))(
      "diagonal2", slots.Of(player.diagonal2))("spinIndex", player.spinIndex)(
      "jumpLatch", player.jumpLatch)("shockDisabled", player.shockDisabled)(
      "grabDisabled", player.grabDisabled)("grab", slots.Of(player.grab));
}

// A followed position: its owner kind, slot and serial, and whether it still resolves.
DumpJson HandleDump(const PositionHandle& handle, const PositionSources& sources) {
  // A handle that follows nothing gives a default value instead of an object. That sets it apart
  // from a handle that no longer resolves, which keeps its owner, slot and serial and has live
  // false.
  if (handle.owner == PositionOwner::kNone) return DumpJson();
  return DumpFields()("owner", PositionOwnerName(handle.owner))("slot", handle.slot)(
      "serial", handle.serial)("live", ResolvePosition(sources, handle).has_value());
}

DumpJson BuffDump(const Buff& buff, const PositionSources& sources) {
  return DumpFields()("name", buff.name)("pos", DumpVec(buff.pos))(
      "lastPos", DumpVec(buff.lastPos))("target", HandleDump(buff.target, sources))(
      "period", buff.period)("countdown", buff.countdown)("duration", buff.duration);
}

DumpJson EffectDump(const Effect& effect) {
  return DumpFields()("x", effect.x)("y", effect.y)("vx", effect.vx)("vy", effect.vy)(
      "life", effect.life)("image", effect.image)("rotation", effect.rotation)("scale",
                                                                               effect.scale);
}

DumpJson EffectParticleDump(const EffectParticle& particle, int32_t slot) {
  return DumpFields()("slot", slot)("id", particle.id)("x", particle.x)("y", particle.y)(
      "vx", particle.vx)("vy", particle.vy)("image", particle.image)("generation",
                                                                     particle.generation);
}

DumpJson TrailDump(const Trail& trail, const PositionSources& sources) {
  DumpJson points = DumpJson::array();
  // Points count from 1, so Point(1) lands at index 0 of the array; a pointCount of 0 leaves the
  // array empty.
  for (int k = 1; k <= trail.pointCount; ++k) {
    points.push_back(DumpJson::array({DumpValue(trail.Point(k).x), DumpValue(trail.Point(k).y)}));
  }
  return DumpFields()("pointCount", trail.pointCount)("width", trail.width)("image", trail.image)(
      "anchor", HandleDump(trail.anchor, sources))("points", std::move(points));
}

DumpJson WeatherTemplateDump(const WeatherTemplate& t) {
  return DumpFields()("name", t.name)("vx", t.vx)("vy", t.vy)("ax", t.ax)("ay", t.ay)(
      "rotation", t.rotation)("spin", t.spin)("scale", t.scale)("image", t.image)("density",
                                                                                  t.density);
}

DumpJson WeatherParticleDump(const WeatherParticle& p, int32_t slot, uint32_t generation) {
  return DumpFields()("slot", slot)("generation", generation)("name", p.name)("x", p.x)("y", p.y)(
      "vx", p.vx)("vy", p.vy)("ax", p.ax)("ay", p.ay)("rotation", p.rotation)("spin", p.spin)(
      "scale", p.scale)("image", p.image);
}

}  // namespace

// Both players are written, even one whose entity is 0, so index 0 is player 1 and index 1 is
// player 2.
DumpJson PlayersDump(const std::array<Player, 2>& players, const WorldSlots& slots) {
  DumpJson list = DumpJson::array();
  for (const Player& player : players) list.push_back(PlayerDump(player, slots));
  return list;
}

DumpJson CameraDump(const Camera& camera) {
  return DumpFields()("cameraMode", camera.cameraMode)("cameraPos", DumpVec(camera.cameraPos))(
      "zoom", camera.zoom)("zoomSetting", camera.zoomSetting)("screenWidth", camera.screenWidth)(
      "screenHeight", camera.screenHeight)("shake", camera.shake)("mouseWorld",
                                                                  DumpVec(camera.mouseWorld));
}

DumpJson KeyMapDump(const KeyMap& keyMap) {
  // Starting from an object makes a map without bindings come out as an empty object; the entries
  // are visited in name order.
  DumpJson keys = DumpJson::object();
  for (const auto& [name, code] : keyMap.Entries()) DumpField(keys, name, code);
  return keys;
}

void AddEffectsDump(DumpJson& dump, const EffectState& state, const World& world,
                    const Camera& camera) {
  // The same sources serve the buffs and the trails, so their handles are resolved against one
  // state of the world.
  const PositionSources sources{world, state.particles, camera.mouseWorld, state.weatherParticles};
  DumpJson buffs = DumpJson::array();
  for (const Buff& buff : state.buffs) buffs.push_back(BuffDump(buff, sources));
  DumpJson effects = DumpJson::array();
  for (const Effect& effect : state.effects) effects.push_back(EffectDump(effect));
  DumpJson slots = DumpJson::array();
  // Slots run from 1 to count, so with a count of 3 the array indexes 0, 1, 2 hold slots 1, 2, 3;
  // each record carries its slot number.
  for (int32_t slot = 1; slot <= state.particles.count; ++slot) {
    slots.push_back(EffectParticleDump(state.particles.slots[slot], slot));
  }
  DumpJson trails = DumpJson::array();
  for (const Trail& trail : state.trails) trails.push_back(TrailDump(trail, sources));
  DumpField(dump, "buffs", std::move(buffs));
  DumpField(dump, "effects", std::move(effects));
  DumpField(dump, "effectParticles",
            DumpFields()("count", state.particles.count)("nextId", state.particles.nextId)(
                "slots", std::move(slots))
                .Take());
  DumpField(dump, "trails", std::move(trails));
}

// The target is written as red, green, blue, the order AddWeatherDump uses for background, so the
// two can be compared index by index.
void AddWeatherChoiceDump(DumpJson& dump, const WeatherChoice& choice) {
  DumpField(dump, "weatherName", choice.weatherName);
  DumpField(dump, "backgroundTarget",
            DumpList(std::array{choice.targetRed, choice.targetGreen, choice.targetBlue}));
}

// Both states are needed: the background and the template belong to the weather, but its particles
// are kept in the effect state.
void AddWeatherDump(DumpJson& dump, const WeatherState& weather, const EffectState& effects) {
  const BackgroundColour& now = weather.background;
  DumpField(dump, "background", DumpList(std::array{now.red, now.green, now.blue}));
  DumpField(dump, "weatherTemplate", WeatherTemplateDump(weather.spawn));
  const WeatherParticleList& list = effects.weatherParticles;
  DumpJson particles = DumpJson::array();
  // The list is followed by its own links until slot 0, so the records stand in list order, which
  // need not be slot order.
  for (int32_t slot = list.First(); slot != 0; slot = list.Next(slot)) {
    particles.push_back(WeatherParticleDump(list[slot], slot, list.Generation(slot)));
  }
  DumpField(dump, "weatherParticles",
            DumpFields()("count", list.Count())("list", std::move(particles)).Take());
}

}  // namespace tandem

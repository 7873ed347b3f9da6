/*
 * Turns a level's regions, lights, markers and triggers into dump values. Small helpers build one
 * record each, and the two public functions collect these into arrays in list order. Level objects
 * are added to an object the caller already has, while triggers come back as an object of their
 * own. References to entities go through WorldSlots, so the dump holds no raw addresses.
 */
#include "level/level_dump.h"

#include <utility>

#include "level/level_objects.h"
#include "level/trigger.h"

namespace tandem {

namespace {

DumpJson RegionDump(const Region& r) {
  return DumpFields()("id", r.id)("minx", r.minx)("miny", r.miny)("maxx", r.maxx)("maxy", r.maxy)(
      "count", r.count)("type", r.type);
}

DumpJson LightDump(const Light& light, const WorldSlots& slots) {
  // A light without a position still gets its "pos" field, holding a default DumpJson, so the
  // pointer is never followed when null and each light has the same fields.
  return DumpFields()("image", light.image)("pos", light.pos ? DumpVec(*light.pos) : DumpJson())(
      "rad", light.rad)("range", light.range)("parent", slots.Of(light.parent));
}

DumpJson MarkerDump(const Marker& marker, const WorldSlots& slots) {
  return DumpFields()("entity", slots.Of(marker.entity))("image", marker.image);
}

// A trigger's slots from 1 on, free ones too.
template <typename Texts>
DumpJson SlotsDump(const Texts& texts) {
  DumpJson list = DumpJson::array();
  for (size_t k = 1; k < texts.size(); ++k) list.push_back(DumpText(texts[k]));
  return list;
}

DumpJson TriggerDump(const Trigger& trigger) {
  return DumpFields()("id", trigger.id)("conditiontype", trigger.conditiontype)(
      "events", SlotsDump(trigger.events))("conditions", SlotsDump(trigger.conditions))(
      "actions", SlotsDump(trigger.actions));
}

}  // namespace

void AddLevelObjectsDump(DumpJson& dump, const LevelObjects& level, const WorldSlots& slots) {
  DumpJson regions = DumpJson::array();
  for (const Region& r : level.regions) regions.push_back(RegionDump(r));
  DumpJson lights = DumpJson::array();
  for (const Light& light : level.lights) lights.push_back(LightDump(light, slots));
  DumpJson markers = DumpJson::array();
  for (const Marker& marker : level.markers) markers.push_back(MarkerDump(marker, slots));
  DumpField(dump, "regions", std::move(regions));
  DumpField(dump, "nextRegionId", level.nextRegionId);
  DumpField(dump, "lights", std::move(lights));
  DumpField(dump, "markers", std::move(markers));
}

DumpJson TriggersDump(const Triggers& triggers) {
  DumpJson list = DumpJson::array();
  for (const Trigger& trigger : triggers.list) list.push_back(TriggerDump(trigger));
  // The count comes from triggerCount and not from the list's size, so a dump shows both should
  // they differ. HasCurrent is asked before current is followed; -1 stands in when there is none.
  return DumpFields()("triggerCount", triggers.triggerCount)(
      "current", triggers.HasCurrent() ? triggers.current->id : -1)("list", std::move(list));
}

}  // namespace tandem

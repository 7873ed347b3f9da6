#include "shell/state_dump.h"

#include <fstream>

#include "shell/dump_builder.h"
#include "shell/game.h"
#include "shell/online_status.h"
#include "shell/sound_dump.h"

namespace tandem {

namespace {

// References are written as the slot of the referenced record (0 for none, 0 is also the world
// entity's slot, whose id 1 tells it apart), list elements as their index in the list (-1: none).
struct Slots {
  const World& world;
  int64_t Of(const Particle* p) const { return p ? p - world.particles.get() : 0; }
  int64_t Of(const Constraint* c) const { return c ? c - world.constraints.get() : 0; }
  int64_t Of(const Entity* e) const { return e ? e - world.entities.get() : -1; }
};

template <typename Element>
int64_t IndexIn(const std::list<Element>& list, const Element* element) {
  if (!element) return -1;
  int64_t index = 0;
  for (const Element& candidate : list) {
    if (&candidate == element) return index;
    ++index;
  }
  return -1;
}

void WriteVec(DumpBuilder& json, const std::string& name, Vec2 v) {
  json.Key(name);
  json.BeginArray();
  json.Number(v.x);
  json.Number(v.y);
  json.EndArray();
}

void WriteWorld(DumpBuilder& json, const World& world) {
  Slots slots{world};
  json.Key("world");
  json.BeginObject();
  json.Field("particleCount", world.particleCount);
  json.Field("constraintCount", world.constraintCount);
  json.Field("entityCount", world.entityCount);
  json.Field("contactCount", world.contactCount);
  json.Field("liquidBoxCount", world.liquidBoxCount);
  json.Field("nextParticleId", world.nextParticleId);
  json.Field("nextConstraintId", world.nextConstraintId);
  json.Field("nextContactId", world.nextContactId);
  json.Field("nextEntityId", world.nextEntityId);
  json.Field("nextPortalId", world.nextPortalId);
  json.Field("substeps", world.substeps);
  json.Field("timestep", world.timestep);
  json.Field("damping", world.damping);
  json.Field("maxStep", world.maxStep);
  WriteVec(json, "gravity", world.gravity);
  json.Field("broadPhaseMargin", world.broadPhaseMargin);

  json.Key("particles");
  json.BeginArray();
  for (int k = 1; k <= world.particleCount; ++k) {
    const Particle& p = world.particles[k];
    json.BeginObject();
    json.Field("slot", k);
    json.Field("id", p.id);
    WriteVec(json, "p", p.p);
    WriteVec(json, "oldp", p.oldp);
    WriteVec(json, "a", p.a);
    json.Field("touching", p.touching);
    json.Field("parent", slots.Of(p.parent));
    json.Field("type", p.type);
    json.EndObject();
  }
  json.EndArray();

  json.Key("constraints");
  json.BeginArray();
  for (int k = 1; k <= world.constraintCount; ++k) {
    const Constraint& c = world.constraints[k];
    json.BeginObject();
    json.Field("slot", k);
    json.Field("id", c.id);
    json.Field("p1", slots.Of(c.p1));
    json.Field("p2", slots.Of(c.p2));
    json.Field("e", c.e);
    json.Field("length", c.length);
    json.Field("parent", slots.Of(c.parent));
    json.EndObject();
  }
  json.EndArray();

  json.Key("entities");
  json.BeginArray();
  for (int k = 0; k <= world.entityCount; ++k) {
    const Entity& e = world.entities[k];
    json.BeginObject();
    json.Field("slot", k);
    json.Field("id", e.id);
    json.Field("type", e.type);
    json.Field("m", e.m);
    json.Field("f", e.f);
    json.Field("particleCount", e.particleCount);
    json.Field("constraintCount", e.constraintCount);
    json.Key("particles");
    json.BeginArray();
    for (const Particle* p : e.particles) json.Integer(slots.Of(p));
    json.EndArray();
    json.Key("constraints");
    json.BeginArray();
    for (const Constraint* c : e.constraints) json.Integer(slots.Of(c));
    json.EndArray();
    WriteVec(json, "center", e.center);
    WriteVec(json, "min", e.min);
    WriteVec(json, "max", e.max);
    json.EndObject();
  }
  json.EndArray();

  json.Key("contacts");
  json.BeginArray();
  for (int k = 1; k <= world.contactCount; ++k) {
    const Contact& c = world.contacts[k];
    json.BeginObject();
    json.Field("slot", k);
    json.Field("id", c.id);
    json.Field("kind", c.kind);
    json.Field("edge1", slots.Of(c.edge1));
    json.Field("edge2", slots.Of(c.edge2));
    json.Field("vertex", slots.Of(c.vertex));
    WriteVec(json, "separation", c.separation);
    json.Field("speed", c.speed);
    json.Field("impact", c.impact);
    json.EndObject();
  }
  json.EndArray();

  json.Key("halfSpaces");
  json.BeginArray();
  for (const HalfSpace& h : world.halfSpaces) {
    json.BeginObject();
    WriteVec(json, "p", h.p);
    WriteVec(json, "v", h.v);
    WriteVec(json, "n", h.n);
    json.Field("type", h.type);
    json.EndObject();
  }
  json.EndArray();

  json.Key("waterSpaces");
  json.BeginArray();
  for (const WaterSpace& w : world.waterSpaces) {
    json.BeginObject();
    WriteVec(json, "p", w.p);
    WriteVec(json, "v", w.v);
    WriteVec(json, "n", w.n);
    WriteVec(json, "a", w.a);
    json.Field("xf", w.xf);
    json.Field("type", w.type);
    json.EndObject();
  }
  json.EndArray();

  json.Key("liquidBoxes");
  json.BeginArray();
  for (int k = 1; k <= world.liquidBoxCount; ++k) {
    const LiquidBox& box = world.liquidBoxes[k];
    json.BeginObject();
    json.Field("slot", k);
    json.Field("count", box.count);
    json.Field("radius", box.radius);
    json.Field("container", slots.Of(box.container));
    json.Key("particles");
    json.BeginArray();
    for (int i = 1; i <= box.count && i <= kMaxLiquidParticles; ++i) {
      const LiquidParticle& lp = box.particles[i];
      json.BeginObject();
      WriteVec(json, "p", lp.p);
      WriteVec(json, "oldp", lp.oldp);
      WriteVec(json, "a", lp.a);
      json.Field("type", lp.type);
      json.EndObject();
    }
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();

  json.Key("portals");
  json.BeginArray();
  for (const Portal& portal : world.portals) {
    json.BeginObject();
    json.Field("id", portal.id);
    json.Field("x1", portal.x1);
    json.Field("y1", portal.y1);
    json.Field("x2", portal.x2);
    json.Field("y2", portal.y2);
    json.Field("connected", portal.connected ? portal.connected->id : 0);
    json.EndObject();
  }
  json.EndArray();

  json.Key("spins");
  json.BeginArray();
  for (const Spin& spin : world.spins) {
    json.BeginObject();
    json.Field("entity", slots.Of(spin.entity));
    json.Field("speed", spin.speed);
    json.EndObject();
  }
  json.EndArray();

  json.Key("collisionPairs");
  json.BeginArray();
  for (const CollisionPair& pair : world.collisionPairs) {
    json.BeginObject();
    json.Field("a", slots.Of(pair.a));
    json.Field("b", slots.Of(pair.b));
    json.EndObject();
  }
  json.EndArray();

  json.Key("wetParticles");
  json.BeginArray();
  for (const WetParticle& wet : world.wetParticles) {
    json.BeginObject();
    json.Field("particle", slots.Of(wet.particle));
    json.Field("water", IndexIn(world.waterSpaces, wet.water));
    json.EndObject();
  }
  json.EndArray();

  json.Key("surfaceNodes");
  json.BeginArray();
  for (const SurfaceNode& node : world.surfaceNodes) {
    json.BeginObject();
    WriteVec(json, "pos", node.pos);
    WriteVec(json, "old", node.old);
    WriteVec(json, "dir", node.dir);
    json.Field("prev", IndexIn(world.surfaceNodes, node.prev));
    json.Field("next", IndexIn(world.surfaceNodes, node.next));
    WriteVec(json, "rest", node.rest);
    WriteVec(json, "accel", node.accel);
    json.Field("fixed", node.fixed);
    json.Field("name", node.name);
    json.Field("active", node.active);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

void WriteLevelObjects(DumpBuilder& json, const Game& game) {
  Slots slots{game.sim.world};
  json.Key("regions");
  json.BeginArray();
  for (const Region& r : game.sim.level.regions) {
    json.BeginObject();
    json.Field("id", r.id);
    json.Field("minx", r.minx);
    json.Field("miny", r.miny);
    json.Field("maxx", r.maxx);
    json.Field("maxy", r.maxy);
    json.Field("count", r.count);
    json.Field("type", r.type);
    json.EndObject();
  }
  json.EndArray();
  json.Field("nextRegionId", game.sim.level.nextRegionId);

  json.Key("lights");
  json.BeginArray();
  for (const Light& light : game.sim.level.lights) {
    json.BeginObject();
    json.Field("image", light.image);
    if (light.pos) {
      WriteVec(json, "pos", *light.pos);
    } else {
      json.Key("pos");
      json.Null();
    }
    json.Field("rad", light.rad);
    json.Field("range", light.range);
    json.Field("parent", slots.Of(light.parent));
    json.EndObject();
  }
  json.EndArray();

  json.Key("markers");
  json.BeginArray();
  for (const Marker& marker : game.sim.level.markers) {
    json.BeginObject();
    json.Field("entity", slots.Of(marker.entity));
    json.Field("image", marker.image);
    json.EndObject();
  }
  json.EndArray();

  json.Key("triggers");
  json.BeginObject();
  json.Field("triggerCount", game.sim.triggers.triggerCount);
  json.Field("current", game.sim.triggers.HasCurrent() ? game.sim.triggers.current->id : -1);
  json.Key("list");
  json.BeginArray();
  for (const Trigger& trigger : game.sim.triggers.list) {
    json.BeginObject();
    json.Field("id", trigger.id);
    json.Field("conditiontype", trigger.conditiontype);
    auto slotsOf = [&json](const std::string& name, const auto& texts) {
      json.Key(name);
      json.BeginArray();
      for (size_t k = 1; k < texts.size(); ++k) json.String(texts[k]);
      json.EndArray();
    };
    slotsOf("events", trigger.events);
    slotsOf("conditions", trigger.conditions);
    slotsOf("actions", trigger.actions);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

// A followed position: its owner kind, slot and serial, and whether it still resolves.
void WriteHandle(DumpBuilder& json, const std::string& name, const PositionHandle& handle,
                 const PositionSources& sources) {
  json.Key(name);
  if (handle.owner == PositionOwner::kNone) {
    json.Null();
    return;
  }
  json.BeginObject();
  json.Field("owner", PositionOwnerName(handle.owner));
  json.Field("slot", handle.slot);
  json.Field("serial", handle.serial);
  json.Field("live", ResolvePosition(sources, handle).has_value());
  json.EndObject();
}

void WriteEffects(DumpBuilder& json, const Game& game) {
  const EffectState& state = game.sim.effectState;
  const PositionSources sources{game.sim.world, state.particles, game.sim.camera.mouseWorld,
                                state.weatherParticles};
  json.Key("buffs");
  json.BeginArray();
  for (const Buff& buff : state.buffs) {
    json.BeginObject();
    json.Field("name", buff.name);
    WriteVec(json, "pos", buff.pos);
    WriteVec(json, "lastPos", buff.lastPos);
    WriteHandle(json, "target", buff.target, sources);
    json.Field("period", buff.period);
    json.Field("countdown", buff.countdown);
    json.Field("duration", buff.duration);
    json.EndObject();
  }
  json.EndArray();
  json.Key("effects");
  json.BeginArray();
  for (const Effect& effect : state.effects) {
    json.BeginObject();
    json.Field("x", effect.x);
    json.Field("y", effect.y);
    json.Field("vx", effect.vx);
    json.Field("vy", effect.vy);
    json.Field("life", effect.life);
    json.Field("image", effect.image);
    json.Field("rotation", effect.rotation);
    json.Field("scale", effect.scale);
    json.EndObject();
  }
  json.EndArray();
  json.Key("effectParticles");
  json.BeginObject();
  json.Field("count", state.particles.count);
  json.Field("nextId", state.particles.nextId);
  json.Key("slots");
  json.BeginArray();
  for (int32_t slot = 1; slot <= state.particles.count; ++slot) {
    const EffectParticle& particle = state.particles.slots[slot];
    json.BeginObject();
    json.Field("slot", slot);
    json.Field("id", particle.id);
    json.Field("x", particle.x);
    json.Field("y", particle.y);
    json.Field("vx", particle.vx);
    json.Field("vy", particle.vy);
    json.Field("image", particle.image);
    json.Field("generation", particle.generation);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  json.Key("trails");
  json.BeginArray();
  for (const Trail& trail : state.trails) {
    json.BeginObject();
    json.Field("pointCount", trail.pointCount);
    json.Field("width", trail.width);
    json.Field("image", trail.image);
    WriteHandle(json, "anchor", trail.anchor, sources);
    json.Key("points");
    json.BeginArray();
    for (int k = 1; k <= trail.pointCount; ++k) {
      json.BeginArray();
      json.Number(trail.Point(k).x);
      json.Number(trail.Point(k).y);
      json.EndArray();
    }
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
}

void WritePlayers(DumpBuilder& json, const Game& game) {
  Slots slots{game.sim.world};
  json.Key("players");
  json.BeginArray();
  for (const Player& player : game.sim.players) {
    json.BeginObject();
    json.Field("entity", player.entity);
    json.Field("diagonal1", slots.Of(player.diagonal1));
    json.Field("diagonal2", slots.Of(player.diagonal2));
    json.Field("spinIndex", player.spinIndex);
    json.Field("jumpLatch", player.jumpLatch);
    json.Field("shockDisabled", player.shockDisabled);
    json.Field("grabDisabled", player.grabDisabled);
    json.Field("grab", slots.Of(player.grab));
    json.EndObject();
  }
  json.EndArray();
}

void WriteEditor(DumpBuilder& json, const EditorState& editor) {
  static constexpr const char* kPicks[] = {"none", "entity", "halfSpace", "waterSpace", "portal",
                                           "region"};
  json.Key("editor");
  json.BeginObject();
  json.Field("open", editor.open ? 1 : 0);
  json.Field("tool", static_cast<int>(editor.tool));
  json.Field("selection", kPicks[static_cast<int>(editor.selection.kind)]);
  json.Field("selectionIndex", editor.selection.index);
  json.Field("grid", editor.grid);
  json.Field("fileName", editor.fileName);
  json.Field("unsaved", Unsaved(editor) ? 1 : 0);
  json.Field("undoSteps", static_cast<int>(editor.history.Steps()));
  json.Field("question", static_cast<int>(editor.question));
  json.Field("typed", editor.typed);
  json.Field("triggerLines", static_cast<int>(editor.triggerLines.size()));
  json.EndObject();
}

void WriteMessages(DumpBuilder& json, const MessageBoard& board, const TipPlaces& places) {
  json.Key("messages");
  json.BeginArray();
  for (const Message& m : board.messages) {
    json.BeginObject();
    json.Field("text", m.text);
    json.Field("life", m.life);
    json.Field("red", m.red);
    json.Field("green", m.green);
    json.Field("blue", m.blue);
    json.EndObject();
  }
  json.EndArray();
  json.Key("tips");
  json.BeginArray();
  for (const Tip& t : board.tips) {
    json.BeginObject();
    json.Field("text", t.text);
    json.Field("life", t.life);
    json.Field("red", t.red);
    json.Field("green", t.green);
    json.Field("blue", t.blue);
    // Where the tip was last drawn (0, 0 before its first drawing).
    const TipPlace* place = FindTipPlace(places, t.serial);
    json.Field("x", place != nullptr ? place->x : int16_t{0});
    json.Field("y", place != nullptr ? place->y : int16_t{0});
    json.EndObject();
  }
  json.EndArray();
  json.Field("tipPulse", board.tipPulse);
  json.Field("tipPulseStep", board.tipPulseStep);
}

void WriteScript(DumpBuilder& json, const Game& game) {
  const ScriptState& script = game.sim.script;
  json.Key("eventQueue");
  json.BeginArray();
  for (const std::string& event : script.eventQueue) json.String(event);
  json.EndArray();
  json.Key("variables");
  json.BeginArray();
  for (const Variable& v : script.variables.list) {
    json.BeginObject();
    json.Field("name", v.name);
    json.Field("value", v.value);
    json.EndObject();
  }
  json.EndArray();
  const Variable* currentVariable =
      script.variables.current == script.variables.list.end() ? nullptr
                                                              : &*script.variables.current;
  json.Field("currentVariable", IndexIn(script.variables.list, currentVariable));
  json.Key("timers");
  json.BeginArray();
  for (const Timer& timer : script.timers) {
    json.BeginObject();
    json.Field("id", timer.id);
    json.Field("ticks", timer.ticks);
    json.EndObject();
  }
  json.EndArray();
  json.Field("infoWindowY", script.infoWindowY);
  json.Field("weatherName", game.sim.weather.choice.weatherName);
  json.Key("backgroundTarget");
  json.BeginArray();
  json.Integer(game.sim.weather.choice.targetRed);
  json.Integer(game.sim.weather.choice.targetGreen);
  json.Integer(game.sim.weather.choice.targetBlue);
  json.EndArray();
}

// The background colour now, the template of the current weather and every weather particle.
void WriteWeather(DumpBuilder& json, const Game& game) {
  const BackgroundColour& now = game.sim.weather.background;
  json.Key("background");
  json.BeginArray();
  json.Integer(now.red);
  json.Integer(now.green);
  json.Integer(now.blue);
  json.EndArray();
  const WeatherTemplate& t = game.sim.weather.spawn;
  json.Key("weatherTemplate");
  json.BeginObject();
  json.Field("name", t.name);
  json.Field("vx", t.vx);
  json.Field("vy", t.vy);
  json.Field("ax", t.ax);
  json.Field("ay", t.ay);
  json.Field("rotation", t.rotation);
  json.Field("spin", t.spin);
  json.Field("scale", t.scale);
  json.Field("image", t.image);
  json.Field("density", t.density);
  json.EndObject();
  const WeatherParticleList& list = game.sim.effectState.weatherParticles;
  json.Key("weatherParticles");
  json.BeginObject();
  json.Field("count", list.Count());
  json.Key("list");
  json.BeginArray();
  for (int32_t slot = list.First(); slot != 0; slot = list.Next(slot)) {
    const WeatherParticle& p = list[slot];
    json.BeginObject();
    json.Field("slot", slot);
    json.Field("generation", list.Generation(slot));
    json.Field("name", p.name);
    json.Field("x", p.x);
    json.Field("y", p.y);
    json.Field("vx", p.vx);
    json.Field("vy", p.vy);
    json.Field("ax", p.ax);
    json.Field("ay", p.ay);
    json.Field("rotation", p.rotation);
    json.Field("spin", p.spin);
    json.Field("scale", p.scale);
    json.Field("image", p.image);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

void WriteGui(DumpBuilder& json, const Gui& gui) {
  json.Key("gui");
  json.BeginObject();
  json.Field("mouseState", gui.mouseState);
  json.Field("doubleClickTimer", gui.doubleClickTimer);
  json.Field("lastMouseX", gui.lastMouseX);
  json.Field("lastMouseY", gui.lastMouseY);
  json.Field("mouseDeltaX", gui.mouseDeltaX);
  json.Field("mouseDeltaY", gui.mouseDeltaY);
  json.Field("mouseWheel", gui.mouseWheel);
  json.Field("dragMode", gui.dragMode);
  json.Field("animateWindows", gui.animateWindows);
  json.Field("windowCount", gui.windowCount);
  json.Field("buttonCount", gui.buttonCount);
  json.Field("labelCount", gui.labelCount);
  json.Field("trackBarCount", gui.trackBarCount);
  json.Field("scrollAreaCount", gui.scrollAreaCount);
  json.Field("activeWindow", IndexIn(gui.windows, static_cast<const Window*>(gui.activeWindow)));
  json.Field("current", IndexIn(gui.windows, static_cast<const Window*>(gui.current)));
  json.Key("windows");
  json.BeginArray();
  for (const Window& w : gui.windows) {
    json.BeginObject();
    json.Field("id", w.id);
    json.Field("title", w.title);
    json.Field("x", w.x);
    json.Field("y", w.y);
    json.Field("width", w.width);
    json.Field("height", w.height);
    json.Field("savedX", w.savedX);
    json.Field("savedY", w.savedY);
    json.Field("savedWidth", w.savedWidth);
    json.Field("savedHeight", w.savedHeight);
    json.Field("minimised", w.minimised);
    json.Field("maximised", w.maximised);
    json.Field("closeState", w.closeState);
    json.Field("maximiseState", w.maximiseState);
    json.Field("minimiseState", w.minimiseState);
    json.Field("animation", IndexIn(gui.windowAnimations,
                                    static_cast<const WindowAnimation*>(w.animation)));
    json.Key("buttons");
    json.BeginArray();
    for (const Button& b : w.buttons) {
      json.BeginObject();
      json.Field("id", b.id);
      json.Field("text", b.text);
      json.Field("x", b.x);
      json.Field("y", b.y);
      json.Field("width", b.width);
      json.Field("height", b.height);
      json.Field("state", b.state);
      json.EndObject();
    }
    json.EndArray();
    json.Key("labels");
    json.BeginArray();
    for (const Label& l : w.labels) {
      json.BeginObject();
      json.Field("id", l.id);
      json.Field("text", l.text);
      json.Field("x", l.x);
      json.Field("y", l.y);
      json.Field("red", l.red);
      json.Field("green", l.green);
      json.Field("blue", l.blue);
      json.EndObject();
    }
    json.EndArray();
    json.Key("trackBars");
    json.BeginArray();
    for (const TrackBar& t : w.trackBars) {
      json.BeginObject();
      json.Field("id", t.id);
      json.Field("x", t.x);
      json.Field("y", t.y);
      json.Field("width", t.width);
      json.Field("height", t.height);
      json.Field("state", t.state);
      json.Field("value", t.value);
      json.EndObject();
    }
    json.EndArray();
    json.Key("scrollAreas");
    json.BeginArray();
    for (const ScrollArea& a : w.scrollAreas) {
      json.BeginObject();
      json.Field("id", a.id);
      json.Field("x", a.x);
      json.Field("y", a.y);
      json.Field("width", a.width);
      json.Field("height", a.height);
      json.Field("count", a.count);
      json.Field("selected", a.selected);
      json.Field("scroll", a.scroll);
      json.Field("state", a.state);
      json.Key("items");
      json.BeginArray();
      for (int k = 1; k <= a.count; ++k) json.String(a.Item(k));
      json.EndArray();
      json.EndObject();
    }
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
  json.Key("windowAnimations");
  json.BeginArray();
  for (const WindowAnimation& a : gui.windowAnimations) {
    json.BeginObject();
    json.Field("name", a.name);
    json.Field("image", a.image);
    json.Field("x", a.x);
    json.Field("y", a.y);
    json.Field("width", a.width);
    json.Field("height", a.height);
    json.Field("angle", a.angle);
    json.Field("alpha", a.alpha);
    json.Field("velocity", a.velocity);
    json.Field("acceleration", a.acceleration);
    json.Field("framesLeft", a.framesLeft);
    json.Field("window", IndexIn(gui.windows, static_cast<const Window*>(a.window)));
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

}  // namespace

std::string StateDumpText(Game& game) {
  DumpBuilder json;
  json.BeginObject();
  json.Field("frame", game.run.passes);
  // How the run ended; "running" in a dump written along the way.
  json.Key("runEnd");
  json.BeginObject();
  json.Field("reason", game.run.end.empty() ? std::string("running") : game.run.end);
  json.Field("message", game.run.endMessage);
  json.EndObject();

  json.Field("levelDirectory", game.sim.progress.levelDirectory);
  json.Field("levelPath", game.sim.progress.levelPath);
  json.Field("menuAction", game.sim.progress.menuAction);
  json.Field("fps", game.shell.fps);
  json.Field("frameCounter", game.shell.frameCounter);
  json.Field("lastTick", game.shell.lastTick);
  json.Field("levelFrame", game.sim.script.levelFrame);
  json.Field("startFailure", game.shell.startFailure);
  json.Field("watching", game.shell.watching);

  json.Key("settings");
  json.BeginObject();
  json.Field("screenWidth", game.sim.camera.screenWidth);
  json.Field("screenHeight", game.sim.camera.screenHeight);
  json.Field("windowed", game.settings.windowed);
  json.Field("soundVolume", game.settings.soundVolume);
  json.Key("screenModes");
  json.BeginArray();
  for (const ScreenMode& mode : game.settings.screenModes) {
    json.BeginObject();
    json.Field("width", mode.width);
    json.Field("height", mode.height);
    json.Field("depth", mode.depth);
    json.Field("refresh", mode.refresh);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();

  json.Key("keyMap");
  json.BeginObject();
  for (const auto& [name, code] : game.keyMap.Entries()) json.Field(name, code);
  json.EndObject();

  json.Key("camera");
  json.BeginObject();
  json.Field("cameraMode", game.sim.camera.cameraMode);
  WriteVec(json, "cameraPos", game.sim.camera.cameraPos);
  json.Field("zoom", game.sim.camera.zoom);
  json.Field("zoomSetting", game.sim.camera.zoomSetting);
  json.Field("screenWidth", game.sim.camera.screenWidth);
  json.Field("screenHeight", game.sim.camera.screenHeight);
  json.Field("shake", game.sim.camera.shake);
  WriteVec(json, "mouseWorld", game.sim.camera.mouseWorld);
  json.EndObject();

  json.Key("display");
  json.BeginObject();
  json.Field("showTextures", game.display.showTextures);
  json.Field("showWeather", game.display.showWeather);
  json.Field("showWater", game.display.showWater);
  json.Field("showWireframe", game.display.showWireframe);
  json.Field("showTriggerDebug", game.display.showTriggerDebug);
  json.Field("showParticles", game.display.showParticles);
  json.Field("showCursor", game.display.showCursor);
  json.EndObject();

  json.Key("images");
  json.BeginObject();
  json.Field("effectBase", game.images.effectBase);
  json.Field("lightBase", game.images.lightBase);
  json.Field("guiBase", game.images.guiBase);
  json.Field("nextCaptureImage", game.images.nextCaptureImage);
  json.Field("foundAlpha", game.images.foundAlpha);
  json.Key("imageRegistry");
  json.BeginArray();
  for (const ImageEntry& entry : game.images.imageRegistry) {
    json.BeginObject();
    json.Field("name", entry.name);
    json.Field("image", entry.image);
    json.Field("alpha", entry.alpha);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();

  WriteWorld(json, game.sim.world);
  WriteLevelObjects(json, game);
  WritePlayers(json, game);
  WriteMessages(json, game.sim.board, game.tipPlaces);
  WriteScript(json, game);
  WriteGui(json, game.sim.gui);
  WriteEffects(json, game);
  WriteWeather(json, game);
  WriteEditor(json, game.editor);
  WriteSounds(json, game);
  json.Field("grabbedParticle", Slots{game.sim.world}.Of(game.sim.menu.grabbedParticle));
  // Only a run that played online says so: every other dump stays as it was.
  if (!game.online.role.empty()) WriteOnlineStatus(json, game.online);
  json.EndObject();
  return json.Text();
}

bool WriteStateDump(Game& game, const std::string& hostPath) {
  std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
  if (!out.is_open()) return false;
  const std::string text = StateDumpText(game);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out << '\n';
  out.close();  // the last bytes reach the file here: a full disk shows only now
  return !out.fail();
}

}  // namespace tandem

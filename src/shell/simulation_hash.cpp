/*
 * Folds a Simulation into one 64-bit number by feeding its fields, in a fixed sequence, to a
 * single StateHash that HashSimulation creates and passes by reference to one helper per part of
 * the state. Addresses differ between two copies of the same state, so SlotOf turns pointers into
 * array indexes and PositionIn turns them into list positions before they are added. List sizes go
 * in ahead of the records, so a boundary between neighbouring lists counts as well as their
 * contents. The state is only read, and two hashes are comparable only when both were made with
 * the same fields in the same sequence.
 */
#include "shell/simulation_hash.h"

#include <iterator>
#include <list>

#include "gameplay/buffs.h"
#include "gameplay/effect_particles.h"
#include "gameplay/effects.h"
#include "gameplay/trails.h"
#include "gameplay/weather_particles.h"
#include "gui/widgets.h"
#include "gui/window_animation.h"
#include "physics/state_hash.h"
#include "shell/simulation.h"

namespace tandem {

namespace {

// References are hashed as the slot or list position they point at (-1 for none), so that a
// copy of the state hashes as its original.
template <typename Record>
int64_t SlotOf(const Record* table, const Record* record) {
  // The subtraction counts in records, not bytes: a pointer to table[3] gives 3. It is defined
  // only while record points into the array that starts at table, so the caller must pass the
  // table that owns the record.
  return record == nullptr ? -1 : record - table;
}

// List nodes are not contiguous, so the index is found by walking from the front and comparing
// addresses; the first node is 0. The record itself is not dereferenced. The cost grows with the
// list's length, which matters when this is called once per element of a long list.
template <typename Record>
int64_t PositionIn(const std::list<Record>& list, const Record* record) {
  if (record == nullptr) return -1;
  int64_t k = 0;
  for (const Record& r : list) {
    if (&r == record) return k;
    ++k;
  }
  return -2;  // points outside its list
}

// Buff targets and trail anchors share this. The handle's own fields are hashed, not the position
// it leads to, so two handles that reach the same place through different fields count as
// different.
void AddHandle(StateHash& h, const PositionHandle& handle) {
  h.Add(handle.owner);
  h.Add(handle.slot);
  h.Add(handle.serial);
  h.Add(handle.worldClear);
}

void AddWorld(StateHash& h, const World& w) {
  // A range-for over a braced list needs a single element type, so the fields are grouped by type
  // and a field of another type needs its own Add or its own loop.
  for (int32_t v : {w.particleCount, w.constraintCount, w.entityCount, w.contactCount,
                    w.liquidBoxCount, w.nextParticleId, w.nextConstraintId, w.nextContactId,
                    w.nextEntityId, w.nextPortalId, w.substeps}) {
    h.Add(v);
  }
  h.Add(w.clearCount);
  // Records past a count up to the high mark can be counted again, so they are state too.
  for (int32_t v : {w.particleHigh, w.constraintHigh, w.entityHigh, w.contactHigh}) h.Add(v);
  for (double v : {w.timestep, w.damping, w.maxStep, w.broadPhaseMargin}) h.Add(v);
  h.Add(w.gravity);
  h.Add(w.lineIntersection);
  const Particle* particles = w.particles.get();
  const Constraint* constraints = w.constraints.get();
  const Entity* entities = w.entities.get();
  // Slots are counted from 1 and the high mark is included: with a particleCount of 5 and a
  // particleHigh of 8, slots 1 to 8 are all hashed. Slot 0 is left out here, though a pointer to
  // it would still hash as 0, distinct from the -1 of a null pointer.
  for (int k = 1; k <= w.particleHigh; ++k) {
    const Particle& p = particles[k];
    h.Add(p.p);
    h.Add(p.oldp);
    h.Add(p.a);
    h.Add(p.id);
    h.Add(p.touching);
    h.Add(SlotOf(entities, p.parent));
    h.Add(p.type);
  }
  for (int k = 1; k <= w.constraintHigh; ++k) {
    const Constraint& c = constraints[k];
    h.Add(SlotOf(particles, c.p1));
    h.Add(SlotOf(particles, c.p2));
    h.Add(c.e);
    h.Add(c.length);
    h.Add(c.id);
    h.Add(SlotOf(entities, c.parent));
  }
  // Unlike the particles, constraints and contacts, the entities are hashed from slot 0, so a
  // change to entity 0 alters the result too.
  for (int k = 0; k <= w.entityHigh; ++k) {
    const Entity& e = entities[k];
    h.Add(e.particleCount);
    h.Add(e.constraintCount);
    // Without the size, an entity with particles 1 and 2 followed by constraint 3 would feed the
    // same slot numbers as one with particle 1 followed by constraints 2 and 3.
    h.AddWord(e.particles.size());
    for (const Particle* p : e.particles) h.Add(SlotOf(particles, p));
    h.AddWord(e.constraints.size());
    for (const Constraint* c : e.constraints) h.Add(SlotOf(constraints, c));
    h.Add(e.center);
    h.Add(e.min);
    h.Add(e.max);
    h.Add(e.m);
    h.Add(e.f);
    h.Add(e.id);
    h.Add(e.type);
  }
  for (int k = 1; k <= w.contactHigh; ++k) {
    const Contact& c = w.contacts[k];
    h.Add(c.kind);
    h.Add(SlotOf(particles, c.edge1));
    h.Add(SlotOf(particles, c.edge2));
    h.Add(SlotOf(particles, c.vertex));
    h.Add(c.separation);
    h.Add(c.speed);
    h.Add(c.impact);
    h.Add(c.id);
  }
  // The boxes stop at their count rather than at a high mark, so whatever lies in later boxes has
  // no influence.
  for (int k = 1; k <= w.liquidBoxCount; ++k) {
    const LiquidBox& box = w.liquidBoxes[k];
    h.Add(box.count);
    h.Add(box.radius);
    h.Add(SlotOf(entities, box.container));
    // The second bound keeps the index within slots 1 to kMaxLiquidParticles even if count is
    // larger; the full count has already been hashed above.
    for (int q = 1; q <= box.count && q <= kMaxLiquidParticles; ++q) {
      const LiquidParticle& lp = box.particles[q];
      h.Add(lp.p);
      h.Add(lp.oldp);
      h.Add(lp.a);
      h.Add(lp.type);
    }
  }
  h.AddWord(w.halfSpaces.size());
  for (const HalfSpace& s : w.halfSpaces) {
    h.Add(s.p);
    h.Add(s.v);
    h.Add(s.n);
    h.Add(s.type);
  }
  h.AddWord(w.waterSpaces.size());
  for (const WaterSpace& s : w.waterSpaces) {
    h.Add(s.p);
    h.Add(s.v);
    h.Add(s.n);
    h.Add(s.a);
    h.Add(s.xf);
    h.Add(s.type);
  }
  h.AddWord(w.portals.size());
  for (const Portal& p : w.portals) {
    for (double v : {p.x1, p.y1, p.x2, p.y2}) h.Add(v);
    // A pair of portals standing first and second in the list hashes its links as 1 and 0,
    // wherever the nodes are in memory.
    h.Add(PositionIn(w.portals, p.connected));
    h.Add(p.id);
  }
  h.AddWord(w.spins.size());
  for (const Spin& s : w.spins) {
    h.Add(SlotOf(entities, s.entity));
    h.Add(s.speed);
  }
  h.AddWord(w.collisionPairs.size());
  for (const CollisionPair& pair : w.collisionPairs) {
    h.Add(SlotOf(entities, pair.a));
    h.Add(SlotOf(entities, pair.b));
  }
  h.AddWord(w.wetParticles.size());
  for (const WetParticle& wet : w.wetParticles) {
    h.Add(SlotOf(particles, wet.particle));
    h.Add(PositionIn(w.waterSpaces, wet.water));
  }
  h.AddWord(w.surfaceNodes.size());
  // Trails the loop by one node, so that each node's prev link can be compared with the true list
  // neighbour without a search. It is null at the first node, just as following is null at the
  // last, where the end iterator must not be dereferenced.
  const SurfaceNode* previous = nullptr;
  for (auto it = w.surfaceNodes.begin(); it != w.surfaceNodes.end(); ++it) {
    const SurfaceNode& node = *it;
    const auto after = std::next(it);
    const SurfaceNode* following = after == w.surfaceNodes.end() ? nullptr : &*after;
    h.Add(node.pos);
    h.Add(node.old);
    h.Add(node.dir);
    // Links are hashed by what they point at: none, the neighbour in list order, or elsewhere.
    auto link = [&](const SurfaceNode* to, const SurfaceNode* neighbour) -> int64_t {
      if (to == nullptr) return 0;
      // Testing the neighbour first spares the list walk in PositionIn: a chain linked in list
      // order costs one pass instead of one walk per link. Other nodes in the list start at 2,
      // clear of the two special values; a link to the node at position 3 that is not the
      // neighbour gives 5.
      if (to == neighbour) return 1;
      return 2 + PositionIn(w.surfaceNodes, to);
    };
    h.Add(link(node.prev, previous));
    h.Add(link(node.next, following));
    h.Add(node.rest);
    h.Add(node.accel);
    h.Add(node.fixed);
    h.Add(node.name);
    h.Add(node.active);
    previous = &node;
  }
}

void AddPlayers(StateHash& h, const World& w, const std::array<Player, 2>& players) {
  for (const Player& p : players) {
    h.Add(p.entity);
    // The players' constraint pointers are measured against this World's table, so the World and
    // the players passed in must belong to the same simulation.
    h.Add(SlotOf(w.constraints.get(), p.diagonal1));
    h.Add(SlotOf(w.constraints.get(), p.diagonal2));
    h.Add(p.spinIndex);
    h.Add(p.jumpLatch);
    h.Add(p.shockDisabled);
    h.Add(p.grabDisabled);
    h.Add(SlotOf(w.constraints.get(), p.grab));
  }
}

void AddCamera(StateHash& h, const Camera& c) {
  h.Add(c.cameraMode);
  h.Add(c.cameraPos);
  for (double v : {c.zoom, c.zoomSetting, c.screenWidth, c.screenHeight}) h.Add(v);
  h.Add(c.shake);
  h.Add(c.mouseWorld);
}

void AddLevelObjects(StateHash& h, const World& w, const LevelObjects& level) {
  const Entity* entities = w.entities.get();
  h.AddWord(level.regions.size());
  for (const Region& r : level.regions) {
    for (int32_t v : {r.minx, r.miny, r.maxx, r.maxy, r.id}) h.Add(v);
    h.Add(r.count);
    h.Add(r.type);
  }
  h.AddWord(level.lights.size());
  for (const Light& light : level.lights) {
    h.Add(light.image);
    // A light follows its parent's centre, or stands at a position of its own.
    const bool followsParent = light.parent != nullptr && light.pos == &light.parent->center;
    // The two flags keep three cases apart: following the parent adds true then false, an own
    // position adds false, the position, then false, and no position adds false then true. The
    // followed centre is not repeated here because AddWorld hashes it with the entity.
    h.Add(followsParent);
    if (!followsParent && light.pos != nullptr) h.Add(*light.pos);
    h.Add(light.pos == nullptr);
    h.Add(light.rad);
    h.Add(light.range);
    h.Add(SlotOf(entities, light.parent));
  }
  h.AddWord(level.markers.size());
  for (const Marker& m : level.markers) {
    h.Add(SlotOf(entities, m.entity));
    h.Add(m.image);
  }
  h.Add(level.nextRegionId);
}

void AddTriggers(StateHash& h, const Triggers& triggers) {
  h.AddWord(triggers.list.size());
  for (const Trigger& t : triggers.list) {
    for (const std::string& text : t.events) h.Add(text);
    for (const std::string& text : t.conditions) h.Add(text);
    h.Add(t.conditiontype);
    for (const std::string& text : t.actions) h.Add(text);
    h.Add(t.id);
  }
  // The iterator is hashed as its distance from the front, so one resting at the end gives the
  // list's size. The conversion gives both arguments the same const iterator type, which
  // std::distance requires. It must belong to this very list, or the walk would never meet it.
  h.Add(std::distance(triggers.list.begin(), std::list<Trigger>::const_iterator(triggers.current)));
  h.Add(triggers.triggerCount);
}

void AddScript(StateHash& h, const ScriptState& script) {
  h.AddWord(script.eventQueue.size());
  for (const std::string& event : script.eventQueue) h.Add(event);
  const Variables& variables = script.variables;
  h.AddWord(variables.list.size());
  for (const Variable& v : variables.list) {
    h.Add(v.name);
    h.Add(v.value);
  }
  // Hashed by distance like the current trigger, so selecting another variable changes the hash
  // even when names and values stay equal.
  h.Add(std::distance(variables.list.begin(),
                      std::list<Variable>::const_iterator(variables.current)));
  h.AddWord(script.timers.size());
  for (const Timer& t : script.timers) {
    h.Add(t.ticks);
    h.Add(t.id);
  }
  h.Add(script.infoWindowY);
  h.Add(script.levelFrame);
}

void AddBoard(StateHash& h, const MessageBoard& board) {
  h.AddWord(board.messages.size());
  for (const Message& m : board.messages) {
    h.Add(m.text);
    h.Add(m.life);
    for (int16_t v : {m.red, m.green, m.blue}) h.Add(v);
  }
  h.AddWord(board.tips.size());
  for (const Tip& t : board.tips) {
    h.Add(t.text);
    h.Add(t.life);
    for (int16_t v : {t.red, t.green, t.blue}) h.Add(v);
    h.Add(t.serial);
  }
  h.Add(board.tipPulse);
  h.Add(board.tipPulseStep);
  h.Add(board.nextTipSerial);
}

void AddWeather(StateHash& h, const WeatherState& weather) {
  h.Add(weather.choice.weatherName);
  for (int16_t v :
       {weather.choice.targetRed, weather.choice.targetGreen, weather.choice.targetBlue}) {
    h.Add(v);
  }
  const WeatherTemplate& t = weather.spawn;
  for (double v : {t.vx, t.vy, t.ax, t.ay, t.rotation, t.spin, t.scale, t.density}) h.Add(v);
  h.Add(t.image);
  h.Add(t.name);
  for (int16_t v : {weather.background.red, weather.background.green, weather.background.blue}) {
    h.Add(v);
  }
}

void AddEffects(StateHash& h, const EffectState& state) {
  h.AddWord(state.buffs.Size());
  for (const Buff& b : state.buffs) {
    h.Add(b.name);
    h.Add(b.kind);
    h.Add(b.pos);
    h.Add(b.lastPos);
    AddHandle(h, b.target);
    for (int32_t v : {b.period, b.countdown, b.duration}) h.Add(v);
  }
  h.AddWord(state.effects.Size());
  for (const Effect& e : state.effects) {
    for (double v : {e.x, e.y, e.vx, e.vy}) h.Add(v);
    for (int32_t v : {e.life, e.image, e.rotation}) h.Add(v);
    h.Add(e.scale);
  }
  const EffectParticleTable& table = state.particles;
  h.Add(table.count);
  h.Add(table.nextId);
  for (int32_t k = 1; k <= kMaxEffectParticles; ++k) {
    const EffectParticle& p = table.slots[k];
    h.Add(p.id);
    h.Add(p.generation);
    // Slots with id 0 contribute only their id and generation. Positions and speeds left behind in
    // them therefore cannot make two otherwise equal states differ, while the generation still
    // counts.
    if (p.id == 0) continue;
    for (double v : {p.x, p.y, p.vx, p.vy}) h.Add(v);
    h.Add(p.image);
  }
  h.AddWord(state.trails.Size());
  for (const Trail& t : state.trails) {
    h.Add(t.pointCount);
    // The loop runs over the container itself and does not stop at pointCount.
    for (const TrailPoint& point : t.points) {
      h.Add(point.x);
      h.Add(point.y);
    }
    h.Add(t.width);
    h.Add(t.image);
    AddHandle(h, t.anchor);
  }
  state.weatherParticles.AddTo(h);
}

template <typename Widget>
void AddBoxOf(StateHash& h, const Widget& w) {
  for (int16_t v : {w.x, w.y, w.width, w.height, w.state}) h.Add(v);
  h.Add(w.id);
}

void AddGui(StateHash& h, const Gui& gui) {
  h.AddWord(gui.windows.size());
  for (const Window& w : gui.windows) {
    for (int16_t v : {w.x, w.y, w.savedX, w.savedY, w.width, w.height, w.savedWidth, w.savedHeight,
                      w.minimiseState, w.maximiseState, w.closeState}) {
      h.Add(v);
    }
    h.Add(w.title);
    h.Add(w.minimised);
    h.Add(w.maximised);
    h.AddWord(w.buttons.size());
    for (const Button& b : w.buttons) {
      AddBoxOf(h, b);
      h.Add(b.text);
    }
    h.AddWord(w.trackBars.size());
    for (const TrackBar& t : w.trackBars) {
      AddBoxOf(h, t);
      h.Add(t.value);
    }
    h.AddWord(w.labels.size());
    for (const Label& l : w.labels) {
      for (int16_t v : {l.x, l.y, l.red, l.green, l.blue}) h.Add(v);
      h.Add(l.text);
      h.Add(l.id);
    }
    h.AddWord(w.scrollAreas.size());
    for (const ScrollArea& a : w.scrollAreas) {
      AddBoxOf(h, a);
      h.AddWord(a.items.size());
      for (const ScrollItem& item : a.items) {
        h.Add(item.text);
        for (uint8_t v : {item.red, item.green, item.blue}) h.Add(v);
      }
      h.Add(a.count);
      h.Add(a.selected);
      h.Add(a.scroll);
    }
    h.Add(w.id);
    // Windows and animations point at each other, so each side is hashed as a position in the
    // other's list, and nothing is followed in a circle. The cast makes the pointer type match the
    // list's Record for template deduction.
    h.Add(PositionIn(gui.windowAnimations, static_cast<const WindowAnimation*>(w.animation)));
  }
  h.Add(PositionIn(gui.windows, static_cast<const Window*>(gui.current)));
  h.Add(PositionIn(gui.windows, static_cast<const Window*>(gui.activeWindow)));
  h.Add(gui.windowCount);
  for (int16_t v : {gui.mouseState, gui.doubleClickTimer, gui.lastMouseX, gui.lastMouseY,
                    gui.mouseDeltaX, gui.mouseDeltaY, gui.mouseWheel}) {
    h.Add(v);
  }
  h.Add(gui.dragMode);
  h.Add(gui.animateWindows);
  h.Add(gui.closeAnimation);
  h.Add(gui.maximiseAnimation);
  h.Add(gui.minimiseAnimation);
  h.AddWord(gui.windowAnimations.size());
  for (const WindowAnimation& a : gui.windowAnimations) {
    h.Add(a.image);
    for (float v : {a.x, a.y, a.velocity, a.acceleration, a.width, a.height, a.angle, a.alpha}) {
      h.Add(v);
    }
    h.Add(a.name);
    h.Add(a.framesLeft);
    h.Add(PositionIn(gui.windows, static_cast<const Window*>(a.window)));
  }
  for (int32_t v : {gui.buttonCount, gui.labelCount, gui.trackBarCount, gui.scrollAreaCount}) {
    h.Add(v);
  }
}

}  // namespace

uint64_t HashSimulation(const Simulation& sim) {
  StateHash h;
  AddWorld(h, sim.world);
  // Two states alike in all but the generator would part at the next random draw, so its state is
  // hashed beside the World, which AddWorld does not do itself.
  h.Add(sim.world.random.State());
  AddPlayers(h, sim.world, sim.players);
  AddCamera(h, sim.camera);
  AddLevelObjects(h, sim.world, sim.level);
  AddTriggers(h, sim.triggers);
  AddScript(h, sim.script);
  AddBoard(h, sim.board);
  AddWeather(h, sim.weather);
  AddEffects(h, sim.effectState);
  AddGui(h, sim.gui);
  h.Add(SlotOf(sim.world.particles.get(), static_cast<const Particle*>(sim.menu.grabbedParticle)));
  h.Add(sim.progress.levelPath);
  h.Add(sim.progress.levelDirectory);
  // The action goes in by name, so its underlying number plays no part. Building a std::string
  // makes sure it is added as text, since a bare character pointer would sooner convert to bool
  // than to a string in overload resolution.
  h.Add(std::string(MenuActionName(sim.progress.menuAction)));
  return h.Value();
}

}  // namespace tandem

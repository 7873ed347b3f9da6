/*
 * Copies the whole simulation state and empties chosen parts of it between scenes. Copying first
 * assigns the members, then moves the pointers into World tables from the source's tables to the
 * same slots of the copy's own. The resets build on ClearScene, except those for play and restart,
 * which only prepare state that ClearScene leaves alone or that must change before the level
 * loads.
 */
#include "shell/simulation.h"

#include "gameplay/buffs.h"
#include "gameplay/weather.h"

namespace tandem {

namespace {

// The same slot of another table.
template <typename Record>
Record* Rebase(const Record* record, const Record* fromTable, Record* toTable) {
  // The record must lie in fromTable, as the subtraction yields its slot: a pointer to slot 7
  // becomes toTable + 7. Null has no slot and stays null.
  return record == nullptr ? nullptr : toTable + (record - fromTable);
}

}  // namespace

// Default construction comes first, so the assignment works on complete members and the rebasing
// is written only once.
Simulation::Simulation(const Simulation& other) : Simulation() { *this = other; }

Simulation& Simulation::operator=(const Simulation& other) {
  if (this == &other) return *this;
  // Members are copied by hand: a new one must be added here or snapshots lose it, and any pointer
  // it holds into the World needs rebasing below.
  world = other.world;
  players = other.players;
  camera = other.camera;
  level = other.level;
  triggers = other.triggers;
  script = other.script;
  board = other.board;
  effectState = other.effectState;
  weather = other.weather;
  gui = other.gui;
  menu = other.menu;
  progress = other.progress;

  // References into the World point at the same slots of this one.
  const Constraint* fromConstraints = other.world.constraints.get();
  const Entity* fromEntities = other.world.entities.get();
  for (Player& player : players) {
    player.diagonal1 = Rebase(player.diagonal1, fromConstraints, world.constraints.get());
    player.diagonal2 = Rebase(player.diagonal2, fromConstraints, world.constraints.get());
    player.grab = Rebase(player.grab, fromConstraints, world.constraints.get());
  }
  for (Light& light : level.lights) {
    Entity* parent = Rebase(light.parent, fromEntities, world.entities.get());
    // A light shines from its parent's centre.
    if (light.pos != nullptr && light.parent != nullptr && light.pos == &light.parent->center) {
      // The comparison needs the source's parent, so light.parent is replaced only after pos has
      // been moved to the new parent's centre.
      light.pos = &parent->center;
    }
    light.parent = parent;
  }
  for (Marker& marker : level.markers) {
    marker.entity = Rebase(marker.entity, fromEntities, world.entities.get());
  }
  menu.grabbedParticle =
      Rebase(menu.grabbedParticle, other.world.particles.get(), world.particles.get());
  return *this;
}

void ClearScene(Simulation& sim) {
  sim.level.regions.clear();
  sim.triggers.Clear();
  sim.board.tips.clear();
  sim.board.limitsReported = 0;
  sim.script.timers.clear();
  sim.script.variables.Clear();
  // Markers and lights point into the entity table, so both lists are emptied together with the
  // World's tables; entries left behind would refer to cleared slots.
  sim.level.markers.clear();
  ClearLevelBuffsAndTrails(sim.effectState);
  ClearWorldTables(sim.world);
  sim.level.lights.clear();
}

void ResetForLevel(Simulation& sim) {
  ClearScene(sim);
  sim.script.levelFrame = 0;
  for (Player& player : sim.players) {
    player.shockDisabled = 0;
    player.grabDisabled = 0;
  }
}

// Leaves the scene itself alone; ResetForLevel empties that when the level loads.
void ResetForPlay(Simulation& sim) {
  sim.world.damping = 0.0;
  EndAllBuffs(sim.effectState.buffs);
}

void ResetForRestart(Simulation& sim) {
  CloseAllWindows(sim.gui);
  // ClearScene does not touch this position, so without the reset info windows after a restart
  // would continue from where the last play left it.
  sim.script.infoWindowY = kFirstInfoWindowY;
}

// Unlike ResetForLevel, this leaves the level frame and the players' shock and grab flags as they
// were.
void ResetForMenu(Simulation& sim) {
  ClearScene(sim);
  CloseAllWindows(sim.gui);
  sim.gui.mouseState = kMouseIdle;
  sim.progress.menuAction = MenuAction::kNone;
}

}  // namespace tandem

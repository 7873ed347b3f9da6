#include "shell/state_dump.h"

#include <fstream>

#include "frontend/frontend_dump.h"
#include "gameplay/gameplay_dump.h"
#include "gui/gui_dump.h"
#include "level/level_dump.h"
#include "physics/world_dump.h"
#include "render/render_dump.h"
#include "script/script_dump.h"
#include "shell/game.h"
#include "shell/online_status.h"
#include "shell/sound_dump.h"

namespace tandem {

// The dump in the order docs/dump-format.md lists it; each record's fields are listed in the dump
// file of its own floor.
std::string StateDumpText(Game& game) {
  const Simulation& sim = game.sim;
  const WorldSlots slots{sim.world};
  DumpJson dump = DumpJson::object();
  DumpField(dump, "frame", game.run.passes);
  // How the run ended; "running" in a dump written along the way.
  DumpField(dump, "runEnd",
            DumpFields()("reason", game.run.end.empty() ? std::string("running") : game.run.end)(
                "message", game.run.endMessage)
                .Take());
  DumpField(dump, "levelDirectory", sim.progress.levelDirectory);
  DumpField(dump, "levelPath", sim.progress.levelPath);
  DumpField(dump, "menuAction", MenuActionName(sim.progress.menuAction));
  DumpField(dump, "fps", game.shell.fps);
  DumpField(dump, "frameCounter", game.shell.frameCounter);
  DumpField(dump, "lastTick", game.shell.lastTick);
  DumpField(dump, "levelFrame", sim.script.levelFrame);
  DumpField(dump, "startFailure", game.shell.startFailure);
  DumpField(dump, "watching", game.shell.watching);
  DumpField(dump, "settings",
            SettingsDump(game.settings, sim.camera.screenWidth, sim.camera.screenHeight));
  DumpField(dump, "keyMap", KeyMapDump(game.keyMap));
  DumpField(dump, "camera", CameraDump(sim.camera));
  DumpField(dump, "display", DisplaySwitchesDump(game.display));
  DumpField(dump, "images", ImagesDump(game.images));
  DumpField(dump, "world", WorldDump(sim.world));
  AddLevelObjectsDump(dump, sim.level, slots);
  DumpField(dump, "triggers", TriggersDump(sim.triggers));
  DumpField(dump, "players", PlayersDump(sim.players, slots));
  AddMessagesDump(dump, sim.board, game.tipPlaces);
  AddScriptDump(dump, sim.script);
  AddWeatherChoiceDump(dump, sim.weather.choice);
  DumpField(dump, "gui", GuiDump(sim.gui));
  AddEffectsDump(dump, sim.effectState, sim.world, sim.camera);
  AddWeatherDump(dump, sim.weather, sim.effectState);
  DumpField(dump, "editor", EditorDump(game.editor));
  DumpField(dump, "sounds", SoundsDump(game));
  DumpField(dump, "grabbedParticle", slots.Of(sim.menu.grabbedParticle));
  // Only a run that played online says so: every other dump stays as it was.
  if (!game.online.role.empty()) DumpField(dump, "online", OnlineStatusDump(game.online));
  return dump.dump(-1, ' ', true);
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

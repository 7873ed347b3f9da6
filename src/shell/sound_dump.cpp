/*
 * Gathers the frame's sound state into one JSON object without changing the game: the requests are
 * built as an array first, then moved in beside the settings and events. The volumes are the raw
 * settings, before master scaling or muting.
 */
#include "shell/sound_dump.h"

#include <utility>

#include "physics/world_dump.h"
#include "shell/game.h"

namespace tandem {

DumpJson SoundsDump(const Game& game) {
  DumpJson requests = DumpJson::array();
  // Entries from requestCount on may be left from earlier frames, because MixSounds resets only
  // the count.
  for (int k = 0; k < game.sound.requestCount; ++k) {
    const SoundRequest& request = game.sound.requests[k];
    requests.push_back(
        DumpFields()("kind", SoundKindName(request.kind))("variant", request.variant)(
            "volume", request.volume)("pan", request.pan)("pitch", request.pitch)
            .Take());
  }
  return DumpFields()("musicVolume", game.settings.soundVolume)(
      "effectsVolume", game.settings.effectsVolume)("masterVolume", game.settings.masterVolume)(
      "muted", game.settings.muted)("effectsLoaded", game.sound.loaded)(
      "events", SoundEventsDump(game.sim.world.sounds))("requests", std::move(requests));
}

}  // namespace tandem

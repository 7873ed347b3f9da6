#include "shell/sound_dump.h"

#include "shell/dump_builder.h"
#include "shell/game.h"

namespace tandem {

void WriteSounds(DumpBuilder& json, const Game& game) {
  json.Key("sounds");
  json.BeginObject();
  json.Field("musicVolume", game.settings.soundVolume);
  json.Field("effectsVolume", game.settings.effectsVolume);
  json.Field("masterVolume", game.settings.masterVolume);
  json.Field("muted", game.settings.muted);
  json.Field("effectsLoaded", game.sound.loaded);
  json.Key("events");
  json.BeginArray();
  for (const SoundEvent& event : game.sim.world.sounds) {
    json.BeginObject();
    json.Field("kind", SoundKindName(event.kind));
    json.Field("screen", event.screen);
    json.Field("source", event.source);
    json.Field("x", event.pos.x);
    json.Field("y", event.pos.y);
    json.Field("strength", event.strength);
    json.EndObject();
  }
  json.EndArray();
  json.Key("requests");
  json.BeginArray();
  for (int k = 0; k < game.sound.requestCount; ++k) {
    const SoundRequest& request = game.sound.requests[k];
    json.BeginObject();
    json.Field("kind", SoundKindName(request.kind));
    json.Field("variant", request.variant);
    json.Field("volume", request.volume);
    json.Field("pan", request.pan);
    json.Field("pitch", request.pitch);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

}  // namespace tandem

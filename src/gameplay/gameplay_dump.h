#pragma once

#include <array>

#include "physics/world_dump.h"

namespace tandem {

struct Camera;
struct EffectState;
struct Player;
struct WeatherChoice;
struct WeatherState;
class KeyMap;

DumpJson PlayersDump(const std::array<Player, 2>& players, const WorldSlots& slots);
DumpJson CameraDump(const Camera& camera);
// Every key binding by its name.
DumpJson KeyMapDump(const KeyMap& keyMap);
// Adds buffs, effects, effectParticles and trails to the dump object; followed positions are
// resolved against the world, the effect particles, the mouse's world point and the weather.
void AddEffectsDump(DumpJson& dump, const EffectState& effects, const World& world,
                    const Camera& camera);
// Adds the weather asked for: weatherName and backgroundTarget.
void AddWeatherChoiceDump(DumpJson& dump, const WeatherChoice& choice);
// Adds the background colour now, the current weather's template and every weather particle.
void AddWeatherDump(DumpJson& dump, const WeatherState& weather, const EffectState& effects);

}  // namespace tandem

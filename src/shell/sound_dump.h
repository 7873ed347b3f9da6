#pragma once

#include "platform/dump_json.h"

namespace tandem {

struct Game;

// The dump's "sounds": the volumes, whether the sound is muted, the sound events of the last
// frame and the requests the mixer sent to the platform for it (kind, variant, volume, pan).
DumpJson SoundsDump(const Game& game);

}  // namespace tandem

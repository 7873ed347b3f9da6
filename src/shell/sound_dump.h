#pragma once

namespace tandem {

class DumpBuilder;
struct Game;

// The dump's "sounds": the volumes, whether the sound is muted, the sound events of the last
// frame and the requests the mixer sent to the platform for it (kind, variant, volume, pan).
void WriteSounds(DumpBuilder& json, const Game& game);

}  // namespace tandem

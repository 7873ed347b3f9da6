#pragma once

#include <SDL.h>

namespace tandem {

// The SDL scan code of a DirectInput scan code (0-255); SDL_SCANCODE_UNKNOWN when it has none.
SDL_Scancode SdlScancodeOf(int directInputCode);

// The DirectInput scan code of an SDL scan code; 0 when it has none.
int DirectInputCodeOf(SDL_Scancode scancode);

}  // namespace tandem

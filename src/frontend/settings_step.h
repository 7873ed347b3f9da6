#pragma once

#include "platform/file_system.h"

namespace tandem {

struct FrontendContext;

// Start-up: display modes, settings.ini, keys.ini, level.ini, the screen, sound and images.
// Every failure that prevents the game from running shows a message box titled "Error" and ends
// the game through Shutdown.
void RunSettingsStep(const FrontendContext& ctx);

// Fills the screen-mode list from the platform's display modes (ascending).
void ListScreenModes(const FrontendContext& ctx);

// Reads settings.ini, keeps the size only when a listed display mode has it (else the last mode),
// and rewrites the file with the list of display modes.
void CheckSettings(const FrontendContext& ctx);

// Rewrites settings.ini with the screen, the volumes and the list of display modes.
WriteResult SaveSettings(const FrontendContext& ctx);

// Reads ScreenSolution, Windowed and the volumes from settings.ini; false when it cannot be opened.
bool ReadSettings(const FrontendContext& ctx);

}  // namespace tandem

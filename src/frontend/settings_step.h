#pragma once

namespace tandem {

struct Game;

// Start-up: display modes, settings.ini, keys.ini, level.ini, the screen, sound and images.
// Every failure that prevents the game from running shows a message box titled "Error" and ends
// the game through Shutdown.
void RunSettingsStep(Game& game);

// Fills the screen-mode list from the platform's display modes (ascending).
void ListScreenModes(Game& game);

// Reads settings.ini, keeps the size only when a listed display mode has it (else the last mode),
// and rewrites the file with the list of display modes.
void CheckSettings(Game& game);

// Reads ScreenSolution and Windowed from settings.ini; false when it cannot be opened.
bool ReadSettings(Game& game);

}  // namespace tandem

#pragma once

#include <string>

namespace tandem {

struct Game;

// Start-up in its order: defaults, the world entity, then the settings step.
void StartUp(Game& game);

// One menu: builds the scene and runs menu frames until the menu action is "start".
void RunMenuLoop(Game& game);

// Loads levelPath and finds both players; false with the failure text when play cannot start.
bool StartPlay(Game& game, std::string& failure);

// Level frames until Escape is released.
void RunLevelLoop(Game& game);

// The outer loop for ever (until Shutdown): menu, start of play, level, menu again. With
// startInLevel the first pass skips the menu and plays levelPath at once.
void RunOuterLoop(Game& game, bool startInLevel);

// Ends a headless run when its frame limit is reached: writes the dump and the screenshot, then
// shuts down.
void CheckFrameLimit(Game& game);

}  // namespace tandem

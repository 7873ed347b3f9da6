/*
 * Loads, saves and restarts levels for a Game. LoadLevel is the shared step: it resets the
 * simulation, then has ReadLevel fill it through a LevelTarget built from the game's parts.
 * RestartLevel and LoadPlayableLevel then look up both players, the first shutting down with a
 * message on failure, the second returning the text to its caller.
 */
#include "shell/start_play.h"

#include "level/level_reader.h"
#include "level/player_lookup.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/shutdown.h"
#include "script/messages.h"
#include "shell/contexts.h"
#include "shell/game.h"

namespace tandem {

bool LoadLevel(Game& game, const std::string& path) {
  ResetForLevel(game.sim);
  MessageBoard& board = game.sim.board;
  LevelTarget target{
      game.platform.Files(),
      game.sim.world,
      game.sim.level,
      game.sim.triggers,
      game.sim.camera,
      game.images.effectBase,
      game.images.lightBase,
      [&board](const std::string& text) { AddMessage(board, text, 1000, 255, 0, 0); }};
  Platform& platform = game.platform;
  target.messageBox = [&platform](const std::string& title, const std::string& text) {
    platform.MessageBox(title, text);
  };
  return ReadLevel(target, path);
}

WriteResult SaveLevel(Game& game, const std::string& path) {
  return SaveLevel(game.platform.Files(), LevelSourceOf(game), path);
}

void RestartLevel(Game& game) {
  // Checked before LoadLevel, which resets the simulation before it reads: if the file cannot be
  // opened, the level in play stays untouched.
  if (!game.platform.Files().OpenLines(game.sim.progress.levelPath).IsOpen()) return;
  LoadLevel(game, game.sim.progress.levelPath);
  if (!FindPlayer1(game.sim.world, game.sim.players[0])) {
    ShutdownWithMessage(game.platform, "Error", "no player found !");
  }
  if (!FindPlayer2(game.sim.world, game.sim.players[1])) {
    ShutdownWithMessage(game.platform, "Error", "no player2 found !");
  }
}

// Returns an empty string on success, otherwise the first failure. By then the simulation has
// already been reset, so the previous level is gone.
std::string LoadPlayableLevel(Game& game, const std::string& path) {
  if (!LoadLevel(game, path)) return "Map Not found !";
  if (!FindPlayer1(game.sim.world, game.sim.players[0])) return "player 1 Not found !";
  if (!FindPlayer2(game.sim.world, game.sim.players[1])) return "player 2 Not found !";
  return "";
}

}  // namespace tandem

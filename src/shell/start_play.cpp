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
  ClearWorld(game);
  game.script.levelFrame = 0;
  for (Player& player : game.players) {
    player.shockDisabled = 0;
    player.grabDisabled = 0;
  }
  MessageBoard& board = game.board;
  LevelTarget target{
      game.platform.Files(),
      game.world,
      game.level,
      game.triggers,
      game.camera,
      game.images.effectBase,
      game.images.lightBase,
      [&board](const std::string& text) { AddMessage(board, text, 1000, 255, 0, 0); }};
  return ReadLevel(target, path);
}

WriteResult SaveLevel(Game& game, const std::string& path) {
  return SaveLevel(game.platform.Files(), LevelSourceOf(game), path);
}

void RestartLevel(Game& game) {
  if (!game.platform.Files().OpenLines(game.shell.levelPath).IsOpen()) return;
  LoadLevel(game, game.shell.levelPath);
  if (!FindPlayer1(game.world, game.players[0])) {
    ShutdownWithMessage(game.platform, "Error", "no player found !");
  }
  if (!FindPlayer2(game.world, game.players[1])) {
    ShutdownWithMessage(game.platform, "Error", "no player2 found !");
  }
}

std::string LoadPlayableLevel(Game& game, const std::string& path) {
  if (!LoadLevel(game, path)) return "Map Not found !";
  if (!FindPlayer1(game.world, game.players[0])) return "player 1 Not found !";
  if (!FindPlayer2(game.world, game.players[1])) return "player 2 Not found !";
  return "";
}

}  // namespace tandem

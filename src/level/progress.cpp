#include "level/progress.h"

#include "level/split_command.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "shell/game.h"

namespace tandem {

namespace {
constexpr const char* kProgressFile = "level.ini";
}

bool ReadProgress(Game& game) {
  LineReader reader = game.platform.Files().OpenLines(kProgressFile);
  if (!reader.IsOpen()) return false;
  std::string line;
  while (reader.Next(line)) {
    Command command = SplitCommand(line);
    if (command.name == "Level") game.shell.levelPath = command.fields[1];
  }
  return true;
}

void SaveProgress(Game& game) {
  if (!game.platform.Files().WriteFile(kProgressFile, "Level(" + game.shell.levelPath + ")")) {
    game.platform.MessageBox("Error", "error in the level.ini !");
    Shutdown(game);
  }
}

}  // namespace tandem

/*
 * Keeps the path of the current level in a one-line text file, written and read back in the same
 * command form that level lines use.
 */
#include "level/progress.h"

#include "level/split_command.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/shutdown.h"

namespace tandem {

namespace {
constexpr const char* kProgressFile = "level.ini";
}

bool ReadProgress(const FileSystem& files, std::string& levelPath) {
  LineReader reader = files.OpenLines(kProgressFile);
  if (!reader.IsOpen()) return false;
  std::string line;
  while (reader.Next(line)) {
    Command command = SplitCommand(line);
    // Field 1 ends at the first comma or closing bracket. Without a Level line levelPath keeps the
    // caller's value and the result is still true.
    if (command.name == "Level") levelPath = command.fields[1];
  }
  return true;
}

void SaveProgress(Platform& platform, const std::string& levelPath) {
  if (!platform.Files().WriteFile(kProgressFile, "Level(" + levelPath + ")")) {
    ShutdownWithMessage(platform, "Error", "error in the level.ini !");
  }
}

}  // namespace tandem

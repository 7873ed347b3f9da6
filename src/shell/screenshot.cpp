/*
 * Saves a screenshot when F12 is released and reports the outcome on the message board.
 * HandleScreenshotKey settles the directory, creates it, asks ScreenshotPath for a free name and
 * hands that to the platform. ScreenshotPath only picks a name and creates nothing, so the name is
 * free just until something else takes it.
 */
#include "shell/screenshot.h"

#include <ctime>
#include <system_error>

#include "platform/file_system.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "script/messages.h"
#include "shell/game.h"

namespace tandem {

namespace {

constexpr int32_t kMessageLife = 300;

}  // namespace

std::filesystem::path ScreenshotPath(const std::filesystem::path& directory,
                                     std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  // localtime_r fills the caller's own tm, where localtime would share one static buffer.
  localtime_r(&seconds, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  std::filesystem::path path = directory / (std::string(stamp) + ".png");
  std::error_code ec;
  // Several shots in one second share a stamp: the third finds the plain name and -2 taken and
  // gets -3. If exists fails it returns false through ec, which ends the loop with the current
  // name.
  for (int n = 2; std::filesystem::exists(path, ec); ++n) {
    path = directory / (std::string(stamp) + "-" + std::to_string(n) + ".png");
  }
  return path;
}

bool HandleScreenshotKey(Game& game) {
  if (!game.platform.KeyReleased(kKeyF12)) return true;
  // A relative directory lies under the player's data directory, never the working directory.
  std::filesystem::path directory = game.shell.screenshotDirectory;
  if (directory.is_relative()) directory = game.platform.Files().Root() / directory;
  std::error_code ec;
  // The error code keeps a failure here from throwing; which message appears depends on
  // SaveScreenshot alone.
  std::filesystem::create_directories(directory, ec);
  const std::filesystem::path path = ScreenshotPath(directory, std::chrono::system_clock::now());
  if (game.platform.SaveScreenshot(path.string())) {
    AddMessage(game.sim.board, "screenshot saved: " + path.string(), kMessageLife, 255, 255, 255);
  } else {
    AddMessage(game.sim.board, "screenshot failed: " + path.string(), kMessageLife, 255, 0, 0);
  }
  return true;
}

}  // namespace tandem

/*
 * Shows a window listing folders and level files, and turns the selected entry into a level to
 * start or a folder to enter. Opening builds the window and fills its list from the shell's
 * levelDirectory; updating finds the window again by its title and its widgets by position, so the
 * list and the button must stay the first of their kind in it. Entering a folder changes
 * levelDirectory and refills the same list.
 */
#include "level/level_browser.h"

#include "frontend/game_gui.h"
#include "gui/widgets.h"
#include "gui/window.h"
#include "physics/vec2.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "shell/game.h"

namespace tandem {

namespace {

constexpr const char* kParentEntry = "..\\";

void SetColor(ScrollItem* item, uint8_t red, uint8_t green, uint8_t blue) {
  // Callers pass the result of AddScrollAreaItem straight in, so a missing item has to be
  // tolerated here.
  if (item == nullptr) return;
  item->red = red;
  item->green = green;
  item->blue = blue;
}

}  // namespace

void OpenLevelBrowser(Game& game) {
  Gui& gui = game.gui;
  // Half of the 400 by 400 window is taken off the screen's centre: 1024 by 768 puts the corner at
  // 312, 184.
  CreateWindow(gui, RoundToInt(game.camera.screenWidth / 2 - 200),
               RoundToInt(game.camera.screenHeight / 2 - 200), 400, 400, kLevelBrowserTitle);
  Window& window = *gui.current;
  CreateScrollArea(gui, window, 10, 50, 250, 320);
  if (!window.scrollAreas.empty()) window.scrollAreas.front().selected = 1;
  CreateButton(gui, window, 300, 50, 50, 20, "Go !");
  if (!window.scrollAreas.empty()) {
    FillLevelList(window.scrollAreas.front(), game.platform.Files(), game.shell.levelDirectory);
  }
}

void FillLevelList(ScrollArea& area, const FileSystem& files, const std::string& directory) {
  area.count = 0;
  // Our directory listing leaves out "." and "..", which a Windows listing returns first; the
  // way back up is added here so that every directory offers it.
  SetColor(AddScrollAreaItem(area, kParentEntry), 200, 200, 255);
  for (const DirectoryEntry& entry : files.ListDirectory(directory, "*")) {
    if (!entry.isDirectory || entry.name == "." || entry.name == "..") continue;
    // The trailing backslash lets the entry be appended to the directory as it stands: "levels\"
    // and "caves\" make "levels\caves\".
    SetColor(AddScrollAreaItem(area, entry.name + "\\"), 200, 200, 255);
  }
  for (const DirectoryEntry& entry : files.ListDirectory(directory, "*.lvl")) {
    if (entry.isDirectory) continue;
    SetColor(AddScrollAreaItem(area, entry.name), 200, 255, 200);
  }
}

void UpdateLevelBrowser(Game& game) {
  Gui& gui = game.gui;
  Window* browser = gui.activeWindow;
  if (browser == nullptr || browser->title != kLevelBrowserTitle) return;
  if (browser->scrollAreas.empty() || browser->buttons.empty()) return;
  ScrollArea& area = browser->scrollAreas.front();
  const std::string entry = area.Item(area.selected);
  ShellState& shell = game.shell;
  // Set before the click test, so levelPath follows the selection even when nothing has been
  // confirmed.
  shell.levelPath = shell.levelDirectory + entry;
  if (browser->buttons.front().state != kMouseReleased && area.state != kMouseDoublePressed) return;

  if (shell.levelPath.find(".lvl") != std::string::npos) {
    GuiContext context = GuiOf(game);
    CloseWindow(context, *browser);
    CloseAllWindows(gui);
    shell.menuAction = "start";
    game.display.showCursor = 0;
    // The window behind area and browser has been closed, so neither may be used past this point.
    return;
  }
  if (entry == kParentEntry) {
    // Keeps the text up to and including the first backslash: "levels\caves\" becomes "levels\".
    shell.levelDirectory = shell.levelDirectory.substr(0, shell.levelDirectory.find('\\') + 1);
  } else {
    shell.levelDirectory += entry;
  }
  FillLevelList(area, game.platform.Files(), shell.levelDirectory);
}

}  // namespace tandem

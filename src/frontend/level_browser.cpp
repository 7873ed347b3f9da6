/*
 * Shows a folder of levels as a list and turns the player's choice into a level path and a menu
 * action. OpenLevelBrowser builds the window and fills the list; UpdateLevelBrowser reads the
 * selected row and the buttons, then leaves to play or watch, or changes the folder and fills the
 * list again. Paths are made by joining levelDirectory and a row's text, so the directory has to
 * end in a backslash.
 */
#include "frontend/level_browser.h"

#include "frontend/frontend_context.h"
#include "gui/widgets.h"
#include "gui/window.h"
#include "level/best_times.h"
#include "level/solution_path.h"
#include "physics/vec2.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "script/messages.h"

namespace tandem {

namespace {

constexpr const char* kParentEntry = "..\\";

// A folder with more entries than the list holds says so, rather than cutting the list silently.
void TellLeftOut(const FrontendContext& ctx, int leftOut) {
  if (leftOut <= 0) return;
  AddMessage(ctx.board,
             "this folder holds " + std::to_string(leftOut) + " more entr" +
                 (leftOut == 1 ? "y" : "ies") + " than the list shows (" +
                 std::to_string(kMaxScrollItems) + ")",
             1000, 255, 0, 0);
}

void SetColor(ScrollItem* item, uint8_t red, uint8_t green, uint8_t blue) {
  // A full list hands out no item, so nullptr is accepted here and the callers can pass on what
  // they got.
  if (item == nullptr) return;
  item->red = red;
  item->green = green;
  item->blue = blue;
}

bool IsLevelEntry(const std::string& entry) { return entry.find(".lvl") != std::string::npos; }

// The row of levelPath when it names a level of directory, else 1 ("..\").
int16_t RowOf(const ScrollArea& area, const std::string& directory, const std::string& levelPath) {
  if (levelPath.size() <= directory.size() || levelPath.compare(0, directory.size(), directory) != 0) {
    return 1;
  }
  // With directory "levels\" and path "levels\a.lvl" the name is "a.lvl". A level in a deeper
  // folder leaves "sub\a.lvl", which matches no row, so the result is row 1.
  const std::string name = levelPath.substr(directory.size());
  for (int k = 1; k <= area.count; ++k) {
    if (area.Item(k) == name && IsLevelEntry(name)) return static_cast<int16_t>(k);
  }
  return 1;
}

bool HasSolution(const FrontendContext& ctx, const std::string& levelPath) {
  return ctx.platform.Files().Exists(SolutionPathOf(levelPath));
}

// Callers return straight afterwards, because the window they were reading has been closed.
void Leave(const FrontendContext& ctx, Window& browser, MenuAction action) {
  GuiContext context = GuiOf(ctx);
  CloseWindow(context, browser);
  CloseAllWindows(ctx.gui);
  ctx.menuAction = action;
  ctx.display.showCursor = 0;
}

}  // namespace

void OpenLevelBrowser(const FrontendContext& ctx, bool withWatch) {
  Gui& gui = ctx.gui;
  CreateWindow(gui, RoundToInt(ctx.camera.screenWidth / 2 - 200),
               RoundToInt(ctx.camera.screenHeight / 2 - 200), 400, 400, kLevelBrowserTitle);
  Window& window = *gui.current;
  CreateScrollArea(gui, window, 10, 50, 250, 320);
  if (!window.scrollAreas.empty()) window.scrollAreas.front().selected = 1;
  CreateButton(gui, window, 300, 50, 50, 20, "Go !");
  // The order counts: UpdateLevelBrowser takes button 0 as "Go !" and button 1 as the watch
  // button, and a second button tells it that watching is offered.
  if (withWatch) {
    CreateButton(gui, window, 300, 80, 50, 20, kWatchButtonText);
    CreateText(gui, window, 280, 110, "");
  }
  if (!window.scrollAreas.empty()) {
    ScrollArea& area = window.scrollAreas.front();
    TellLeftOut(ctx, FillLevelList(area, ctx.platform.Files(), ctx.levelDirectory, ctx.bestTimes));
    // The row can be looked up only after the list is filled, and it replaces the first row
    // selected above.
    area.selected = RowOf(area, ctx.levelDirectory, ctx.levelPath);
  }
}

// Lists the way up, then folders, then levels, and returns how many entries found no room. It goes
// on counting after the list is full, so the number is complete.
int FillLevelList(ScrollArea& area, const FileSystem& files, const std::string& directory,
                  const BestTimes& bestTimes) {
  area.count = 0;
  int leftOut = 0;
  auto add = [&](const std::string& text, uint8_t red, uint8_t green, uint8_t blue) {
    ScrollItem* item = AddScrollAreaItem(area, text);
    if (item == nullptr) ++leftOut;
    SetColor(item, red, green, blue);
  };
  // Our directory listing leaves out "." and "..", which a Windows listing returns first; the
  // way back up is added here so that every directory offers it.
  add(kParentEntry, 200, 200, 255);
  for (const DirectoryEntry& entry : files.ListDirectory(directory, "*")) {
    if (!entry.isDirectory || entry.name == "." || entry.name == "..") continue;
    add(entry.name + "\\", 200, 200, 255);
  }
  for (const DirectoryEntry& entry : files.ListDirectory(directory, "*.lvl")) {
    if (entry.isDirectory) continue;
    // Added without the helper because the item is needed again for its note.
    ScrollItem* item = AddScrollAreaItem(area, entry.name);
    if (item == nullptr) {
      ++leftOut;
      continue;
    }
    SetColor(item, 200, 255, 200);
    // Times are looked up by directory plus file name; a result of 0 or less leaves the row
    // without a note.
    const int32_t best = BestTimeOf(bestTimes, directory + entry.name);
    if (best > 0) item->note = FormatPlayTime(best);
  }
  return leftOut;
}

void UpdateLevelBrowser(const FrontendContext& ctx) {
  Gui& gui = ctx.gui;
  Window* browser = gui.activeWindow;
  if (browser == nullptr || browser->title != kLevelBrowserTitle) return;
  if (browser->scrollAreas.empty() || browser->buttons.empty()) return;
  ScrollArea& area = browser->scrollAreas.front();
  const std::string entry = area.Item(area.selected);
  const std::string selectedPath = ctx.levelDirectory + entry;
  // A level the player picks becomes the level to play; walking the directories leaves the
  // level to continue with as it was, so closing the browser never loses it.
  if (area.selected != 0 && IsLevelEntry(entry)) ctx.levelPath = selectedPath;

  if (browser->buttons.size() > 1 && !browser->labels.empty()) {
    const bool watchable = IsLevelEntry(entry) && HasSolution(ctx, selectedPath);
    // The text appears just for a level without a solution; folders clear it.
    browser->labels.front().text = IsLevelEntry(entry) && !watchable ? kNoSolutionText : "";
    if (browser->buttons[1].state == kMouseReleased && watchable) {
      Leave(ctx, *browser, MenuAction::kWatch);
      return;
    }
  }
  // A double click on a row does the same as "Go !".
  if (browser->buttons.front().state != kMouseReleased && area.state != kMouseDoublePressed) return;

  if (IsLevelEntry(entry)) {
    Leave(ctx, *browser, MenuAction::kGo);
    return;
  }
  if (entry == kParentEntry) {
    // Cuts after the first backslash: "levels\mine\" becomes "levels\", and "levels\" stays as it
    // is, so this row does not lead out of the top folder.
    ctx.levelDirectory = ctx.levelDirectory.substr(0, ctx.levelDirectory.find('\\') + 1);
  } else {
    // Folder rows carry their own trailing backslash, which keeps the directory ready for joining.
    ctx.levelDirectory += entry;
  }
  TellLeftOut(ctx, FillLevelList(area, ctx.platform.Files(), ctx.levelDirectory, ctx.bestTimes));
}

}  // namespace tandem

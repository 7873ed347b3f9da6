#include "frontend/level_browser.h"

#include "frontend/frontend_context.h"
#include "gui/widgets.h"
#include "gui/window.h"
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
  if (item == nullptr) return;
  item->red = red;
  item->green = green;
  item->blue = blue;
}

}  // namespace

void OpenLevelBrowser(const FrontendContext& ctx) {
  Gui& gui = ctx.gui;
  CreateWindow(gui, RoundToInt(ctx.camera.screenWidth / 2 - 200),
               RoundToInt(ctx.camera.screenHeight / 2 - 200), 400, 400, kLevelBrowserTitle);
  Window& window = *gui.current;
  CreateScrollArea(gui, window, 10, 50, 250, 320);
  if (!window.scrollAreas.empty()) window.scrollAreas.front().selected = 1;
  CreateButton(gui, window, 300, 50, 50, 20, "Go !");
  if (!window.scrollAreas.empty()) {
    TellLeftOut(ctx, FillLevelList(window.scrollAreas.front(), ctx.platform.Files(),
                                   ctx.levelDirectory));
  }
}

int FillLevelList(ScrollArea& area, const FileSystem& files, const std::string& directory) {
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
    add(entry.name, 200, 255, 200);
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
  ctx.levelPath = ctx.levelDirectory + entry;
  if (browser->buttons.front().state != kMouseReleased && area.state != kMouseDoublePressed) return;

  if (ctx.levelPath.find(".lvl") != std::string::npos) {
    GuiContext context = GuiOf(ctx);
    CloseWindow(context, *browser);
    CloseAllWindows(gui);
    ctx.menuAction = "start";
    ctx.display.showCursor = 0;
    return;
  }
  if (entry == kParentEntry) {
    ctx.levelDirectory = ctx.levelDirectory.substr(0, ctx.levelDirectory.find('\\') + 1);
  } else {
    ctx.levelDirectory += entry;
  }
  TellLeftOut(ctx, FillLevelList(area, ctx.platform.Files(), ctx.levelDirectory));
}

}  // namespace tandem

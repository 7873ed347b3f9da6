#include "frontend/editor_windows.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "frontend/editor.h"
#include "frontend/editor_context.h"
#include "frontend/editor_level_text.h"
#include "level/player_levels.h"
#include "gui/widgets.h"
#include "gui/window.h"
#include "physics/vec2.h"
#include "physics/world.h"
#include "platform/platform.h"
#include "script/messages.h"

namespace tandem {

namespace {

constexpr int kBackspaceKey = 14;
constexpr double kMassPerStep = 0.1;       // track bar 0 ... 100 gives a mass of 0 ... 10
constexpr double kFrictionPerStep = 0.05;  // and a friction of 0 ... 5
constexpr size_t kMaxTypedLength = 200;

constexpr const char* kBodyTypes[] = {
    "box",     "box2",     "wall",    "strap", "quad",     "latern", "barrel",  "icebox",
    "icewall", "firecave", "warning", "pin",   "aquarium", "player", "player2", ""};
constexpr const char* kColourTypes[] = {"grass", "mudd",   "gray",   "water",     "red",  "green",
                                        "blue",  "black",  "white",  "lightblue", "pink", "yellow",
                                        "sky",   "purple", "orange", "bluegrass", ""};

template <typename T>
T* NthOf(std::list<T>& list, int32_t index) {
  if (index < 1 || index > static_cast<int32_t>(list.size())) return nullptr;
  return &*std::next(list.begin(), index - 1);
}

Window* Find(const EditorContext& ctx, const char* title) {
  return FindWindowByTitle(ctx.frontend.gui, title);
}

bool Released(const Window& window, int slot) {
  return static_cast<int>(window.buttons.size()) >= slot &&
         window.buttons[slot - 1].state == kMouseReleased;
}

void SetLabel(Window& window, int slot, const std::string& text) {
  if (static_cast<int>(window.labels.size()) >= slot) window.labels[slot - 1].text = text;
}

std::string Decimal(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

// The type text of the selection, or nullptr when it has none.
std::string* SelectedType(const EditorContext& ctx) {
  World& world = ctx.frontend.world;
  const EditorSelection& s = ctx.editor.selection;
  switch (s.kind) {
    case EditorPick::kEntity:
      if (s.index >= 1 && s.index <= world.entityCount) return &world.entities[s.index].type;
      return nullptr;
    case EditorPick::kHalfSpace:
      if (HalfSpace* h = NthOf(world.halfSpaces, s.index)) return &h->type;
      return nullptr;
    case EditorPick::kWaterSpace:
      if (WaterSpace* w = NthOf(world.waterSpaces, s.index)) return &w->type;
      return nullptr;
    case EditorPick::kRegion:
      if (Region* r = NthOf(ctx.level.regions, s.index)) return &r->type;
      return nullptr;
    case EditorPick::kPortal:
    case EditorPick::kNone:
      return nullptr;
  }
  return nullptr;
}

Entity* SelectedBody(const EditorContext& ctx) {
  World& world = ctx.frontend.world;
  const EditorSelection& s = ctx.editor.selection;
  if (s.kind != EditorPick::kEntity || s.index < 1 || s.index > world.entityCount) return nullptr;
  return &world.entities[s.index];
}

void StepType(const EditorContext& ctx, int step) {
  std::string* type = SelectedType(ctx);
  if (type == nullptr) return;
  const bool body = ctx.editor.selection.kind == EditorPick::kEntity;
  const char* const* first = body ? std::begin(kBodyTypes) : std::begin(kColourTypes);
  const int count =
      body ? static_cast<int>(std::size(kBodyTypes)) : static_cast<int>(std::size(kColourTypes));
  int at = -1;
  for (int k = 0; k < count; ++k) {
    if (*type == first[k]) at = k;
  }
  at = at < 0 ? 0 : (at + step + count) % count;
  *type = first[at];
}

void ShowProperties(const EditorContext& ctx, Window& window, bool fromBars) {
  std::string* type = SelectedType(ctx);
  SetLabel(window, 1, type != nullptr ? "type : " + *type : "type : -");
  Entity* body = SelectedBody(ctx);
  if (body == nullptr || window.trackBars.size() < 2) {
    SetLabel(window, 2, "mass : -");
    SetLabel(window, 3, "friction : -");
    return;
  }
  if (fromBars) {
    body->m = static_cast<float>(window.trackBars[0].value * kMassPerStep);
    body->f = static_cast<float>(window.trackBars[1].value * kFrictionPerStep);
  } else {
    window.trackBars[0].value =
        std::clamp(static_cast<float>(body->m / kMassPerStep), 0.0f, 100.0f);
    window.trackBars[1].value =
        std::clamp(static_cast<float>(body->f / kFrictionPerStep), 0.0f, 100.0f);
  }
  SetLabel(window, 2, "mass : " + Decimal(body->m));
  SetLabel(window, 3, "friction : " + Decimal(body->f));
}

void UpdateProperties(const EditorContext& ctx) {
  Window* window = Find(ctx, kPropertiesTitle);
  if (window == nullptr) return;
  const Gui& gui = ctx.frontend.gui;
  const bool active = gui.activeWindow == window;
  if (active && Released(*window, 1)) StepType(ctx, -1);
  if (active && Released(*window, 2)) StepType(ctx, 1);
  ShowProperties(ctx, *window, active && gui.dragMode.rfind("trackbar_", 0) == 0);
}

// Typing into a text line: printable characters add, Backspace takes the last one away.
void Type(const EditorContext& ctx, const std::string& typed) {
  std::string& line = ctx.editor.typed;
  for (char c : typed) {
    if (c >= ' ' && c <= '~' && line.size() < kMaxTypedLength) line += c;
  }
  if (ctx.frontend.platform.KeyReleased(kBackspaceKey) && !line.empty()) line.pop_back();
}

void FillTriggerList(const EditorContext& ctx, Window& window) {
  if (window.scrollAreas.empty()) return;
  ScrollArea& area = window.scrollAreas.front();
  area.count = 0;
  for (const std::string& line : ctx.editor.triggerLines) {
    ScrollItem* item = AddScrollAreaItem(area, line);
    if (item != nullptr && line == "NewTrigger") {
      item->red = 255;
      item->green = 220;
      item->blue = 120;
    }
  }
  if (area.selected > area.count) area.selected = area.count;
}

void ApplyTriggers(const EditorContext& ctx) {
  const std::string text = ReplaceTriggerSection(EditedLevelText(ctx), ctx.editor.triggerLines);
  if (!RebuildLevel(ctx, text)) {
    AddMessage(ctx.frontend.board, std::string("cannot write ") + kEditorScratchPath, 1000, 255, 0,
               0);
    return;
  }
  // What the reader kept, as it will stand in the file.
  ctx.editor.triggerLines = TriggerSectionLines(EditedLevelText(ctx));
  AddMessage(ctx.frontend.board, "triggers applied", 300, 0, 255, 0);
}

void UpdateTriggers(const EditorContext& ctx, const std::string& typed) {
  Window* window = Find(ctx, kTriggersTitle);
  if (window == nullptr || ctx.frontend.gui.activeWindow != window) return;
  Type(ctx, typed);
  std::vector<std::string>& lines = ctx.editor.triggerLines;
  const int selected = window->scrollAreas.empty() ? 0 : window->scrollAreas.front().selected;
  const bool doubled =
      !window->scrollAreas.empty() && window->scrollAreas.front().state == kMouseDoublePressed;
  bool changed = false;
  if ((Released(*window, 1) || doubled) && selected >= 1) {
    ctx.editor.typed = lines[selected - 1];
  }
  if (Released(*window, 2) && selected >= 1) {
    lines[selected - 1] = ctx.editor.typed;
    ctx.editor.typed.clear();
    changed = true;
  }
  if (Released(*window, 3) && !ctx.editor.typed.empty()) {
    lines.insert(lines.begin() + selected, ctx.editor.typed);
    ctx.editor.typed.clear();
    if (!window->scrollAreas.empty()) window->scrollAreas.front().selected += 1;
    changed = true;
  }
  if (Released(*window, 4) && selected >= 1) {
    lines.erase(lines.begin() + (selected - 1));
    changed = true;
  }
  if (Released(*window, 5)) {
    ApplyTriggers(ctx);
    changed = true;
  }
  if (changed) FillTriggerList(ctx, *window);
  SetLabel(*window, 1, "> " + ctx.editor.typed + "_");
}

void UpdateSave(const EditorContext& ctx, const std::string& typed) {
  Window* window = Find(ctx, kSaveTitle);
  if (window == nullptr || ctx.frontend.gui.activeWindow != window) return;
  Type(ctx, typed);
  SetLabel(*window, 1, ctx.editor.typed + "_");
  if (!Released(*window, 1)) return;
  std::string why;
  const std::string path = PlayerLevelPath(ctx.frontend.platform.Files(), ctx.editor.typed, why);
  if (path.empty()) {
    AddMessage(ctx.frontend.board, why, 1000, 255, 0, 0);
    return;
  }
  if (const WriteResult saved = SaveEditedLevel(ctx, path); saved) {
    ctx.editor.savePath = path;
    ctx.frontend.levelPath = path;
    AddMessage(ctx.frontend.board, "level saved : " + path, 1000, 0, 255, 0);
    GuiContext context = GuiOf(ctx.frontend);
    CloseWindow(context, *window);
  } else {
    AddMessage(ctx.frontend.board, "not saved, " + path + ": " + saved.Text(), 1000, 255, 0, 0);
  }
}

void CloseTextWindows(const EditorContext& ctx) {
  GuiContext context = GuiOf(ctx.frontend);
  for (const char* title : {kTriggersTitle, kSaveTitle}) {
    if (Window* window = Find(ctx, title)) CloseWindow(context, *window);
  }
}

}  // namespace

void OpenPropertiesWindow(const EditorContext& ctx) {
  if (Find(ctx, kPropertiesTitle) != nullptr) {
    RefreshPropertiesWindow(ctx);
    return;
  }
  Gui& gui = ctx.frontend.gui;
  CreateWindow(gui, 20, 100, 290, 170, kPropertiesTitle);
  Window& window = *gui.current;
  CreateText(gui, window, 20, 30, "type :");
  CreateButton(gui, window, 200, 30, 30, 20, "<");
  CreateButton(gui, window, 240, 30, 30, 20, ">");
  CreateText(gui, window, 20, 70, "mass :");
  CreateTrackBar(gui, window, 150, 75, 120, 10, 0);
  CreateText(gui, window, 20, 100, "friction :");
  CreateTrackBar(gui, window, 150, 105, 120, 10, 0);
  CreateText(gui, window, 20, 135, "mass 0 holds a body in place");
  RefreshPropertiesWindow(ctx);
}

void RefreshPropertiesWindow(const EditorContext& ctx) {
  if (Window* window = Find(ctx, kPropertiesTitle)) ShowProperties(ctx, *window, false);
}

void OpenTriggersWindow(const EditorContext& ctx) {
  CloseTextWindows(ctx);
  Gui& gui = ctx.frontend.gui;
  const int x = std::max(0, static_cast<int>(ctx.frontend.camera.screenWidth) - 580);
  const int y = std::clamp(static_cast<int>(ctx.frontend.camera.screenHeight) - 350, 0, 60);
  CreateWindow(gui, x, y, 560, 330, kTriggersTitle);
  Window& window = *gui.current;
  CreateScrollArea(gui, window, 10, 30, 540, 200);
  CreateText(gui, window, 10, 240, "> _");
  CreateButton(gui, window, 10, 270, 60, 20, "edit");
  CreateButton(gui, window, 80, 270, 70, 20, "replace");
  CreateButton(gui, window, 160, 270, 60, 20, "insert");
  CreateButton(gui, window, 230, 270, 70, 20, "remove");
  CreateButton(gui, window, 310, 270, 60, 20, "apply");
  CreateText(gui, window, 10, 300, "NewTrigger starts a trigger; apply reads the lines");
  gui.activeWindow = &window;
  ctx.editor.typed.clear();
  ctx.editor.triggerLines = TriggerSectionLines(EditedLevelText(ctx));
  FillTriggerList(ctx, window);
}

void OpenSaveWindow(const EditorContext& ctx) {
  CloseTextWindows(ctx);
  Gui& gui = ctx.frontend.gui;
  CreateWindow(gui, RoundToInt(ctx.frontend.camera.screenWidth / 2 - 180),
               RoundToInt(ctx.frontend.camera.screenHeight / 2 - 65), 360, 130, kSaveTitle);
  Window& window = *gui.current;
  CreateText(gui, window, 20, 35, "");
  CreateButton(gui, window, 20, 70, 60, 20, "save");
  CreateText(gui, window, 100, 72, "name (saved in levels\\mine\\)");
  gui.activeWindow = &window;
  ctx.editor.typed = PlayerLevelName(ctx.editor.savePath);
  SetLabel(window, 1, ctx.editor.typed + "_");
}

bool UpdateEditorWindows(const EditorContext& ctx, const std::string& typed) {
  UpdateProperties(ctx);
  UpdateTriggers(ctx, typed);
  UpdateSave(ctx, typed);
  const Window* active = ctx.frontend.gui.activeWindow;
  return active != nullptr && (active->title == kTriggersTitle || active->title == kSaveTitle);
}

}  // namespace tandem

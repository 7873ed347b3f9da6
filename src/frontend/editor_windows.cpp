/*
 * Runs the editor's windows for properties, trigger lines, trigger words and the save name. The
 * open functions build them, and UpdateEditorWindows polls them, reading button, list and track
 * bar states and writing labels back. Widgets are found by the order in which they were created,
 * so that order and the slot numbers in the update functions must change together. The triggers
 * and save windows share one text line, editor.typed, which is why opening either closes both
 * first. Trigger edits stay in editor.triggerLines until "apply" rebuilds the level and reads the
 * lines back.
 */
#include "frontend/editor_windows.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "frontend/editor.h"
#include "frontend/editor_check.h"
#include "frontend/editor_context.h"
#include "frontend/editor_file.h"
#include "frontend/editor_level_text.h"
#include "frontend/editor_questions.h"
#include "frontend/nth_of.h"
#include "gameplay/colour_image.h"
#include "gui/widgets.h"
#include "gui/window.h"
#include "level/level_language.h"
#include "level/player_levels.h"
#include "physics/vec2.h"
#include "physics/world.h"
#include "platform/platform.h"
#include "script/messages.h"
#include "script/trigger_vocabulary.h"

namespace tandem {

namespace {

constexpr char kBackspace = '\b';
constexpr double kMassPerStep = 0.1;       // track bar 0 ... 100 gives a mass of 0 ... 10
constexpr double kFrictionPerStep = 0.05;  // and a friction of 0 ... 5
constexpr size_t kMaxTypedLength = 200;

// The order is the order in which "<" and ">" step; the empty last entry lets them leave a body
// without a type.
constexpr const char* kBodyTypes[] = {
    "box",     "box2",     "wall",    "strap", "quad",     "latern", "barrel",  "icebox",
    "icewall", "firecave", "warning", "pin",   "aquarium", "player", "player2", ""};

Window* Find(const EditorContext& ctx, const char* title) {
  return FindWindowByTitle(ctx.frontend.gui, title);
}

// Slots count from 1 in order of creation. A slot the window does not have counts as not released.
bool Released(const Window& window, int slot) {
  return static_cast<int>(window.buttons.size()) >= slot &&
         window.buttons[slot - 1].state == kMouseReleased;
}

// A slot beyond the window's labels is ignored, so callers need not check what the window holds.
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
  // The pointer leads into the world or the level, so a caller can change the type through it, but
  // should use it at once and not keep it.
  World& world = ctx.frontend.world;
  const EditorSelection& s = ctx.editor.selection;
  switch (s.kind) {
    case EditorPick::kEntity:
      // Bodies occupy slots 1 to entityCount, so slot 0 and an index past the end both give no
      // type.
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

// Narrower than SelectedType: lines and regions have a type but no mass or friction to edit, so
// they give nullptr here.
Entity* SelectedBody(const EditorContext& ctx) {
  World& world = ctx.frontend.world;
  const EditorSelection& s = ctx.editor.selection;
  if (s.kind != EditorPick::kEntity || s.index < 1 || s.index > world.entityCount) return nullptr;
  return &world.entities[s.index];
}

void StepType(const EditorContext& ctx, int step) {
  std::string* type = SelectedType(ctx);
  if (type == nullptr) return;
  std::vector<std::string> names;
  if (ctx.editor.selection.kind == EditorPick::kEntity) {
    names.assign(std::begin(kBodyTypes), std::end(kBodyTypes));
  } else {
    // Lines and regions are drawn in a colour the game knows; a region without one is not drawn.
    const auto colours = ColourNames();
    names.assign(colours.begin(), colours.end());
    names.emplace_back("");
  }
  const int count = static_cast<int>(names.size());
  int at = -1;
  for (int k = 0; k < count; ++k) {
    if (*type == names[k]) at = k;
  }
  // A type that is not in the list becomes the first name, whichever way the step goes. Otherwise
  // adding count keeps the remainder from going negative: with 16 body types, "<" on "box" gives
  // (0 - 1 + 16) % 16 = 15, the empty type, and ">" from there gives 0 again.
  at = at < 0 ? 0 : (at + step + count) % count;
  *type = names[at];
  ctx.editor.edited = true;
}

// What the selection is, with the id that triggers and other lines use to name it.
std::string Identity(const EditorContext& ctx) {
  World& world = ctx.frontend.world;
  const EditorSelection& s = ctx.editor.selection;
  switch (s.kind) {
    case EditorPick::kNone:
      return "nothing selected";
    case EditorPick::kEntity:
      // An index that finds no object still yields the bare kind, here and in the portal and
      // region cases.
      if (s.index >= 1 && s.index <= world.entityCount) {
        return "body, id " + std::to_string(world.entities[s.index].id);
      }
      return "body";
    case EditorPick::kHalfSpace:
      return "ground line " + std::to_string(s.index);
    case EditorPick::kWaterSpace:
      return "water line " + std::to_string(s.index);
    case EditorPick::kPortal:
      if (Portal* p = NthOf(world.portals, s.index)) {
        // A portal with id 3 joined to one with id 4 reads "portal, id 3, leads to 4"; the null
        // test is needed because a portal can be without a partner.
        return "portal, id " + std::to_string(p->id) +
               (p->connected != nullptr ? ", leads to " + std::to_string(p->connected->id)
                                        : ", leads nowhere");
      }
      return "portal";
    case EditorPick::kRegion:
      if (Region* r = NthOf(ctx.level.regions, s.index)) {
        return "region, id " + std::to_string(r->id);
      }
      return "region";
  }
  return "";
}

// fromBars picks the direction in which values flow: true writes the bars into the body and marks
// the level as edited, false sets the bars from the body. The mass and friction labels are written
// last, from the body, so they show the result either way.
void ShowProperties(const EditorContext& ctx, Window& window, bool fromBars) {
  std::string* type = SelectedType(ctx);
  SetLabel(window, 1, type != nullptr ? "type : " + *type : "type : -");
  SetLabel(window, 5, Identity(ctx));
  Entity* body = SelectedBody(ctx);
  if (body == nullptr || window.trackBars.size() < 2) {
    SetLabel(window, 2, "mass : -");
    SetLabel(window, 3, "friction : -");
    return;
  }
  if (fromBars) {
    ctx.editor.edited = true;
    // A mass bar at 25 gives a mass of 2.5, and a friction bar at 40 gives a friction of 2.
    body->m = static_cast<float>(window.trackBars[0].value * kMassPerStep);
    body->f = static_cast<float>(window.trackBars[1].value * kFrictionPerStep);
  } else {
    // The bar is limited to its range but the body is left alone: a mass of 12 would need position
    // 120, so the bar stands at 100 while the label reads 12.00.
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
  // Stepping comes before ShowProperties so that the label has the new type in the same frame.
  if (active && Released(*window, 1)) StepType(ctx, -1);
  if (active && Released(*window, 2)) StepType(ctx, 1);
  // The bars decide only while a track bar is dragged in this window; otherwise the body does, so
  // values changed elsewhere show up here.
  ShowProperties(ctx, *window, active && gui.dragMode.rfind("trackbar_", 0) == 0);
}

// Typing into a text line: printable characters add, Backspace takes the last one away, in the
// order they were typed.
void Type(const EditorContext& ctx, const std::string& typed) {
  std::string& line = ctx.editor.typed;
  // Backspace on an empty line does nothing. Characters outside printable ASCII or past the length
  // limit are dropped one by one, so a Backspace later in the same batch still takes effect.
  for (char c : typed) {
    if (c == kBackspace) {
      if (!line.empty()) line.pop_back();
    } else if (c >= ' ' && c <= '~' && line.size() < kMaxTypedLength) {
      line += c;
    }
  }
}

void FillTriggerList(const EditorContext& ctx, Window& window) {
  if (window.scrollAreas.empty()) return;
  ScrollArea& area = window.scrollAreas.front();
  // The rows are built anew from triggerLines, so row k shows the line at index k - 1.
  // UpdateTriggers relies on that match when it uses the selected row as an index.
  area.count = 0;
  for (const std::string& line : ctx.editor.triggerLines) {
    ScrollItem* item = AddScrollAreaItem(area, line);
    // A full list gives nullptr instead of a row. The line that starts a trigger gets its own
    // colour, which sets the groups apart.
    if (item != nullptr && line == InfoOf(LineKind::kNewTrigger)->written) {
      item->red = 255;
      item->green = 220;
      item->blue = 120;
    }
  }
  // When the last of 5 lines has been removed, selection 5 becomes 4; an empty list brings it to
  // 0, which means no row.
  if (area.selected > area.count) area.selected = area.count;
}

// "apply": lines the reader would lose are shown first; otherwise the lines go into the level.
void ApplyTriggers(const EditorContext& ctx) {
  const std::vector<std::string> losses = TriggerLineLosses(ctx.editor.triggerLines);
  if (losses.empty()) {
    ApplyTriggerLines(ctx, ctx.editor.triggerLines);
    return;
  }
  // The question is answered later, so the lines it is about are copied apart from triggerLines,
  // which the window edits in place.
  ctx.editor.pendingLines = ctx.editor.triggerLines;
  AskQuestion(ctx, EditorQuestion::kApplyProblems,
              "The game would lose these lines. Apply all the same?", losses,
              {"apply anyway", "cancel"});
}

void FillWordList(Window& window) {
  if (window.scrollAreas.empty()) return;
  ScrollArea& area = window.scrollAreas.front();
  area.count = 0;
  for (TriggerPart part : {TriggerPart::kEvent, TriggerPart::kCondition, TriggerPart::kAction}) {
    for (const TriggerWord& word : TriggerWords(part)) {
      // A row holds the part name, one blank, the word and its bracketed field labels. UpdateWords
      // takes it apart at the first blank and the first bracket, so the two must be changed
      // together.
      std::string text = std::string(TriggerPartName(part)) + " " + word.name + "(";
      for (size_t k = 0; k < word.fields.size(); ++k) {
        if (k > 0) text += ',';
        text += word.fields[k].label;
      }
      ScrollItem* item = AddScrollAreaItem(area, text + ")");
      if (item == nullptr) continue;
      item->red = part == TriggerPart::kEvent ? 255 : part == TriggerPart::kCondition ? 160 : 200;
      item->green = part == TriggerPart::kEvent ? 220 : part == TriggerPart::kCondition ? 230 : 200;
      item->blue = part == TriggerPart::kEvent ? 120 : part == TriggerPart::kCondition ? 160 : 255;
    }
  }
}

// A double click on a word starts a line with it in the triggers window: "Event(levelstart(".
void UpdateWords(const EditorContext& ctx) {
  Window* window = Find(ctx, kWordsTitle);
  if (window == nullptr || ctx.frontend.gui.activeWindow != window || window->scrollAreas.empty()) {
    return;
  }
  const ScrollArea& area = window->scrollAreas.front();
  if (area.state != kMouseDoublePressed || area.selected < 1) return;
  const std::string& item = area.Item(area.selected);
  const size_t blank = item.find(' ');
  const size_t open = item.find('(');
  if (blank == std::string::npos || open == std::string::npos) return;
  std::string part = item.substr(0, blank);
  // This arithmetic works just for a lower-case ASCII letter, so the part names have to begin with
  // one.
  part[0] = static_cast<char>(part[0] - 'a' + 'A');
  // For a row starting with "event levelstart(", blank is 5 and open is 16, so 11 characters from
  // position 6 give "levelstart(" with its bracket. Whatever was typed before is replaced.
  ctx.editor.typed = part + "(" + item.substr(blank + 1, open - blank);
  if (Window* triggers = Find(ctx, kTriggersTitle)) {
    SetLabel(*triggers, 1, "> " + ctx.editor.typed + "_");
    ctx.frontend.gui.activeWindow = triggers;
  }
}

void UpdateTriggers(const EditorContext& ctx, const std::string& typed) {
  Window* window = Find(ctx, kTriggersTitle);
  if (window == nullptr || ctx.frontend.gui.activeWindow != window) return;
  // Characters go in before the buttons are read, so a button released in the same frame works on
  // the complete line.
  Type(ctx, typed);
  std::vector<std::string>& lines = ctx.editor.triggerLines;
  // Row numbers start at 1 and 0 means no selection, hence the selected - 1 below.
  const int selected = window->scrollAreas.empty() ? 0 : window->scrollAreas.front().selected;
  const bool doubled =
      !window->scrollAreas.empty() && window->scrollAreas.front().state == kMouseDoublePressed;
  bool changed = false;
  if ((Released(*window, 1) || doubled) && selected >= 1) {
    ctx.editor.typed = lines[selected - 1];
  }
  // Replace also takes an empty text line, which leaves a blank row; insert refuses one.
  if (Released(*window, 2) && selected >= 1) {
    lines[selected - 1] = ctx.editor.typed;
    ctx.editor.typed.clear();
    changed = true;
  }
  if (Released(*window, 3) && !ctx.editor.typed.empty()) {
    // Goes below the selected row, or to the top when none is selected. With row 2 selected the
    // new line gets index 2, which is row 3, and the selection moves on to it, so that repeated
    // inserts keep their order.
    lines.insert(lines.begin() + selected, ctx.editor.typed);
    ctx.editor.typed.clear();
    if (!window->scrollAreas.empty()) window->scrollAreas.front().selected += 1;
    changed = true;
  }
  if (Released(*window, 4) && selected >= 1) {
    // The selected number stays, so it now stands for the line that followed; FillTriggerList
    // lowers it if the last row went.
    lines.erase(lines.begin() + (selected - 1));
    changed = true;
  }
  if (Released(*window, 5)) ApplyTriggers(ctx);
  if (Released(*window, 6)) OpenWordsWindow(ctx);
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
  // An empty path means the name was refused, with the reason in why. The window stays open so
  // that the name can be corrected.
  if (path.empty()) {
    AddMessage(ctx.frontend.board, why, 1000, 255, 0, 0);
    return;
  }
  RequestSave(ctx, path, EditorQuestion::kNone);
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
  // The fifth text created, although it stands higher up than the hint before it: ShowProperties
  // writes the identity into slot 5.
  CreateText(gui, window, 20, 50, "");
  RefreshPropertiesWindow(ctx);
}

void RefreshPropertiesWindow(const EditorContext& ctx) {
  if (Window* window = Find(ctx, kPropertiesTitle)) ShowProperties(ctx, *window, false);
}

void OpenTriggersWindow(const EditorContext& ctx) {
  CloseTextWindows(ctx);
  Gui& gui = ctx.frontend.gui;
  // Leaves 20 pixels to the right of the 560 wide window: a screen 800 wide puts it at 220, one
  // narrower than 580 at 0. The top is at 60 and moves up on screens lower than 410.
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
  CreateButton(gui, window, 380, 270, 60, 20, "words");
  CreateText(gui, window, 10, 300, "NewTrigger starts a trigger; apply reads the lines");
  gui.activeWindow = &window;
  ctx.editor.typed.clear();
  // The lines are taken from the level as it stands, so lines left unapplied in an earlier window
  // are dropped.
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
  ctx.editor.typed = ctx.editor.fileName.empty() ? std::string() : PlayerLevelName(ctx.editor.fileName);
  SetLabel(window, 1, ctx.editor.typed + "_");
}

void OpenWordsWindow(const EditorContext& ctx) {
  Gui& gui = ctx.frontend.gui;
  // The rows come from the word tables and not from the level, so an open window is only brought
  // forward, not filled again.
  if (Window* old = Find(ctx, kWordsTitle)) {
    gui.activeWindow = old;
    return;
  }
  // At most 420 high, less on a low screen: a height of 400 gives 360. The list takes height - 56,
  // which leaves room for the text under it.
  const int height = std::min(420, static_cast<int>(ctx.frontend.camera.screenHeight) - 40);
  CreateWindow(gui, 10, 20, 330, height, kWordsTitle);
  Window& window = *gui.current;
  CreateScrollArea(gui, window, 8, 26, 314, height - 56);
  CreateText(gui, window, 8, height - 24, "double click: start a line with it");
  FillWordList(window);
  gui.activeWindow = &window;
}

void ApplyTriggerLines(const EditorContext& ctx, const std::vector<std::string>& lines) {
  const std::string text = ReplaceTriggerSection(EditedLevelText(ctx), lines);
  // The problems are found before the rebuild but shown only once it has worked, and they do not
  // keep the lines from being applied. When RebuildLevel fails, the level is not marked as edited
  // here and the window keeps its lines.
  const std::vector<LevelProblem> problems = CheckLevelText(ctx, text);
  if (!RebuildLevel(ctx, text)) {
    AddMessage(ctx.frontend.board, std::string("cannot write ") + kEditorScratchPath, 1000, 255, 0,
               0);
    return;
  }
  ctx.editor.edited = true;
  RefreshTriggersWindow(ctx);
  if (problems.empty()) {
    AddMessage(ctx.frontend.board, "triggers applied", 300, 0, 255, 0);
    return;
  }
  AskQuestion(ctx, EditorQuestion::kReport,
              "Triggers applied. The level checker finds " + std::to_string(problems.size()) +
                  (problems.size() == 1 ? " problem:" : " problems:"),
              ProblemLines(problems), {"ok"});
}

void RefreshTriggersWindow(const EditorContext& ctx) {
  // What the reader kept, as it will stand in the file.
  ctx.editor.triggerLines = TriggerSectionLines(EditedLevelText(ctx));
  if (Window* window = Find(ctx, kTriggersTitle)) FillTriggerList(ctx, *window);
}

void CloseSaveWindow(const EditorContext& ctx) {
  if (Window* window = Find(ctx, kSaveTitle)) {
    GuiContext context = GuiOf(ctx.frontend);
    CloseWindow(context, *window);
  }
}

bool UpdateEditorWindows(const EditorContext& ctx, const std::string& typed) {
  // Words come before triggers: a double click on a word fills the text line and makes the
  // triggers window active, and UpdateTriggers then adds this frame's characters to that line.
  UpdateProperties(ctx);
  UpdateWords(ctx);
  UpdateTriggers(ctx, typed);
  UpdateSave(ctx, typed);
  // Read after the updates, because they can change which window is active. The words window is
  // left out of the test since it has no text line.
  const Window* active = ctx.frontend.gui.activeWindow;
  return active != nullptr && (active->title == kTriggersTitle || active->title == kSaveTitle);
}

}  // namespace tandem

/*
 * Runs the level editor: OpenEditor brings back the last level or starts one, and UpdateEditor
 * handles each frame. A frame goes first to an open question, then to the level browser and the
 * windows, and only then to keys and mouse. Those change the World directly and set the editor's
 * edited flag, which SettleEdits turns into a history step once the left button is up. The level's
 * text is the common form for history, saving and rebuilding: EditedLevelText writes it from the
 * World, and RebuildLevel loads it back through a scratch file.
 */
#include "frontend/editor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "frontend/editor_context.h"
#include "frontend/editor_file.h"
#include "frontend/editor_questions.h"
#include "frontend/editor_toolbar.h"
#include "frontend/editor_tools.h"
#include "frontend/editor_windows.h"
#include "frontend/level_browser.h"
#include "gameplay/camera.h"
#include "gameplay/effect_particles.h"
#include "gameplay/surfaces.h"
#include "gui/window.h"
#include "level/level_writer.h"
#include "level/player_levels.h"
#include "physics/integration.h"
#include "platform/file_system.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "script/messages.h"

namespace tandem {

namespace {

constexpr int kShiftKeys[] = {42, 54};
constexpr int kCtrlKeys[] = {kKeyLeftCtrl, kKeyRightCtrl};
constexpr double kRotateStep = 15.0;
constexpr double kPanStep = 10.0;
constexpr double kZoomStep = 0.1;
constexpr double kMinZoom = -1.0, kMaxZoom = 0.8;  // the view scale runs from 2 down to 0.2
constexpr double kPickPixels = 10.0;               // on screen
constexpr int kMaxSurfacePasses = 400;  // a chain grows by one node per end and pass

// An empty text shows nothing, so callers can pass on a result that may be empty, as
// ReleaseInWorld does.
void Tell(const EditorContext& ctx, const std::string& text) {
  if (!text.empty()) AddMessage(ctx.frontend.board, text, 300, 0, 255, 0);
}

void Complain(const EditorContext& ctx, const std::string& text) {
  AddMessage(ctx.frontend.board, text, 1000, 255, 0, 0);
}

// The camera's zoom runs against the scale: zoom 0.8 gives scale 0.2, and zoom -1 gives 2. The
// clamp in Zoom keeps the scale above 0, which matters because PressInWorld divides by it.
double ViewScale(const Camera& camera) { return 1.0 - camera.zoom; }

bool ShiftHeld(const Platform& platform) {
  return std::any_of(std::begin(kShiftKeys), std::end(kShiftKeys),
                     [&platform](int key) { return platform.KeyHeld(key); });
}

// Positive steps enlarge the view: from zoom 0, one step gives -0.1, a scale of 1.1. zoomSetting
// is kept equal to zoom here, as it is in LookAtLevel.
void Zoom(Camera& camera, double steps) {
  camera.zoom = std::clamp(camera.zoom - steps * kZoomStep, kMinZoom, kMaxZoom);
  camera.zoomSetting = camera.zoom;
}

// Held, or let go in the same frame as the key it modifies (a quick chord at a low frame rate).
bool CtrlHeld(const Platform& platform) {
  return std::any_of(std::begin(kCtrlKeys), std::end(kCtrlKeys), [&platform](int key) {
    return platform.KeyHeld(key) || platform.KeyReleased(key);
  });
}

// ShiftHeld counts only a key that is down now. This one also accepts a key let go in this frame,
// because the undo keys act on release and both may come up together.
bool ShiftDown(const Platform& platform) {
  return std::any_of(std::begin(kShiftKeys), std::end(kShiftKeys), [&platform](int key) {
    return platform.KeyHeld(key) || platform.KeyReleased(key);
  });
}

// With unsaved changes nothing happens yet: the new level is started by Answer, once the first
// button is chosen.
void RequestNewLevel(const EditorContext& ctx) {
  if (!Unsaved(ctx.editor)) {
    StartNewLevel(ctx);
    return;
  }
  AskQuestion(ctx, EditorQuestion::kNewLevel, "start a new level?",
              {"The level has changes that are not saved.", "\"new\" throws them away."},
              {"new level", "cancel"});
}

// Closing only clears the open flag; the history stays in the editor state, where OpenEditor finds
// it.
void RequestLeave(const EditorContext& ctx) {
  if (!Unsaved(ctx.editor)) {
    ctx.editor.open = false;
    return;
  }
  AskQuestion(ctx, EditorQuestion::kLeave, "leave the editor?",
              {"The level has changes that are not saved.",
               "The editor keeps them and shows them again when it opens."},
              {"save", "leave", "stay"});
}

void RunAction(const EditorContext& ctx, EditorAction action) {
  EditorState& editor = ctx.editor;
  switch (action) {
    case EditorAction::kNone:
      break;
    case EditorAction::kProperties:
      if (editor.selection.kind == EditorPick::kNone) {
        Complain(ctx, "select something first");
      } else {
        OpenPropertiesWindow(ctx);
      }
      break;
    case EditorAction::kTriggers:
      OpenTriggersWindow(ctx);
      break;
    case EditorAction::kSave:
      OpenSaveWindow(ctx);
      break;
    case EditorAction::kOpen:
      OpenLevelBrowser(ctx.frontend, false);
      break;
    case EditorAction::kNewLevel:
      RequestNewLevel(ctx);
      break;
    case EditorAction::kUndo:
      if (!UndoEdit(ctx)) Tell(ctx, "nothing to undo");
      break;
    case EditorAction::kRedo:
      if (!RedoEdit(ctx)) Tell(ctx, "nothing to redo");
      break;
    case EditorAction::kTestPlay:
      // Pending edits go into the history before the World is replaced by the reloaded text. The
      // selection is cleared before the rebuild too, because RebuildLevel puts back whatever was
      // selected when it was called.
      RecordEdit(ctx);
      editor.selection = {};
      if (RebuildLevel(ctx, EditedLevelText(ctx))) {
        // The test is requested only after the level was written and loaded again, so play starts
        // from the same text that a save would hold.
        editor.testRequested = true;
      } else {
        Complain(ctx, std::string("cannot write ") + kEditorScratchPath);
      }
      break;
  }
}

// A tile either runs an action at once, leaving the current tool alone, or picks a tool. Picking
// one forgets the first body of a half-finished bind.
void ChooseTile(const EditorContext& ctx, int tile) {
  const EditorTile& t = kEditorTiles[tile];
  if (t.action != EditorAction::kNone) {
    RunAction(ctx, t.action);
    return;
  }
  ctx.editor.tool = t.tool;
  ctx.editor.bindFirst = 0;
}

// The selection's surfaces and rounded positions are those of the file once it is rebuilt.
void Settle(const EditorContext& ctx) {
  // Loading clears the selection, so it is kept across the rebuild. The edited flag is set
  // afterwards, and SettleEdits then records the change.
  const EditorSelection kept = ctx.editor.selection;
  RebuildLevel(ctx, EditedLevelText(ctx));
  ctx.editor.selection = kept;
  ctx.editor.edited = true;
}

void HandleUndoKeys(const EditorContext& ctx) {
  Platform& platform = ctx.frontend.platform;
  if (!CtrlHeld(platform)) return;
  // Redo is Ctrl+Y or Ctrl+Shift+Z. It is decided before undo, since Ctrl+Shift+Z also releases Z
  // and would otherwise count as undo.
  const bool redo =
      platform.KeyReleased(kKeyY) || (platform.KeyReleased(kKeyZ) && ShiftDown(platform));
  if (redo) {
    if (!RedoEdit(ctx)) Tell(ctx, "nothing to redo");
  } else if (platform.KeyReleased(kKeyZ)) {
    if (!UndoEdit(ctx)) Tell(ctx, "nothing to undo");
  }
}

void HandleKeys(const EditorContext& ctx) {
  Platform& platform = ctx.frontend.platform;
  Camera& camera = ctx.frontend.camera;
  EditorState& editor = ctx.editor;
  // Escape ends the key handling for this frame, so no edit can follow a request to leave.
  if (platform.KeyReleased(kKeyEscape)) {
    RequestLeave(ctx);
    return;
  }
  HandleUndoKeys(ctx);
  if (platform.KeyReleased(kKeyR) && editor.selection.kind != EditorPick::kNone) {
    RotateSelection(ctx, ShiftHeld(platform) ? -kRotateStep : kRotateStep);
    Settle(ctx);
  }
  // DeleteSelection runs only if the key was released, and its result tells whether there was
  // something to delete; only then is the level marked as edited.
  if (platform.KeyReleased(kKeyDelete) && DeleteSelection(ctx)) {
    Tell(ctx, "deleted");
    editor.edited = true;
  }
  // The arrow keys move the view by kPanStep in each frame they are held, so the speed follows the
  // frame rate.
  if (platform.KeyHeld(kKeyLeft)) camera.cameraPos.x -= kPanStep;
  if (platform.KeyHeld(kKeyRight)) camera.cameraPos.x += kPanStep;
  if (platform.KeyHeld(kKeyUp)) camera.cameraPos.y -= kPanStep;
  if (platform.KeyHeld(kKeyDown)) camera.cameraPos.y += kPanStep;
}

void HandlePan(const EditorContext& ctx) {
  Platform& platform = ctx.frontend.platform;
  EditorState& editor = ctx.editor;
  const int mx = platform.MouseX(), my = platform.MouseY();
  if (!platform.MouseButtonDown(MouseButton::kRight)) {
    editor.panning = false;
    return;
  }
  // The first frame with the right button down only notes where the mouse is; later frames move
  // the camera by the difference. A mouse that goes from 100 to 104 lowers cameraPos.x by 4, so
  // the level follows the hand.
  if (editor.panning) {
    ctx.frontend.camera.cameraPos.x -= mx - editor.panX;
    ctx.frontend.camera.cameraPos.y -= my - editor.panY;
  }
  editor.panning = true;
  editor.panX = mx;
  editor.panY = my;
}

// Picking uses the exact mouse position, while dragging and placing use the snapped one.
void PressInWorld(const EditorContext& ctx, Vec2 snapped) {
  EditorState& editor = ctx.editor;
  const Camera& camera = ctx.frontend.camera;
  // Turns the distance on screen into one in the world: at scale 0.5 the 10 pixels become 20
  // units, so objects are equally easy to hit at each zoom.
  const double tolerance = kPickPixels / ViewScale(camera);
  editor.dragStart = editor.dragLast = snapped;
  editor.dragging = true;
  switch (editor.tool) {
    case EditorTool::kSelect:
      editor.selection = PickObject(ctx, camera.mouseWorld, tolerance);
      // A press on empty ground starts no drag, so neither the moves nor the release that follow
      // will touch the level.
      editor.dragging = editor.selection.kind != EditorPick::kNone;
      RefreshPropertiesWindow(ctx);
      break;
    case EditorTool::kDelete:
      editor.dragging = false;
      editor.selection = PickObject(ctx, camera.mouseWorld, tolerance);
      if (DeleteSelection(ctx)) {
        Tell(ctx, "deleted");
        editor.edited = true;
      }
      break;
    // Binding takes two presses: the first body waits in bindFirst, where 0 means none, and the
    // second completes the pair. A press on something that is not a body gives up the first one,
    // and after the second press bindFirst is cleared whether or not the bind worked.
    case EditorTool::kBind: {
      editor.dragging = false;
      const EditorSelection picked = PickObject(ctx, camera.mouseWorld, tolerance);
      if (picked.kind != EditorPick::kEntity) {
        editor.bindFirst = 0;
      } else if (editor.bindFirst == 0) {
        editor.bindFirst = picked.index;
      } else {
        if (BindBodies(ctx, editor.bindFirst, picked.index)) {
          Tell(ctx, "bodies bound");
          editor.edited = true;
        }
        editor.bindFirst = 0;
      }
      break;
    }
    // The placing tools only note the start point here; ReleaseInWorld creates the object from
    // both ends of the drag.
    default:
      break;
  }
}

void ReleaseInWorld(const EditorContext& ctx, Vec2 snapped) {
  EditorState& editor = ctx.editor;
  editor.dragging = false;
  if (editor.tool == EditorTool::kSelect) {
    // The moves were already applied while dragging, so only the rebuild remains. If the mouse
    // ends on the grid point where it started, the moves add up to nothing and the rebuild is
    // skipped.
    if (!(editor.dragStart == snapped)) Settle(ctx);
    return;
  }
  const std::string done = PlaceObject(ctx, editor.tool, editor.dragStart, snapped);
  // An empty result means that nothing was placed, so there is no edit to record.
  if (!done.empty()) editor.edited = true;
  Tell(ctx, done);
}

// Whether a screen point lies on a window or its frame.
bool OverWindow(const Gui& gui, int x, int y) {
  for (const Window& w : gui.windows) {
    // The frame, kWindowBorder wide on each side, belongs to the window, so a press on it does not
    // reach the level behind.
    if (x > w.x - kWindowBorder && x < w.x + w.width + kWindowBorder && y > w.y - kWindowBorder &&
        y < w.y + w.height + kWindowBorder) {
      return true;
    }
  }
  return false;
}

void HandleMouse(const EditorContext& ctx) {
  const FrontendContext& fe = ctx.frontend;
  EditorState& editor = ctx.editor;
  Gui& gui = fe.gui;
  const Vec2 snapped = SnapToGrid(fe.camera.mouseWorld, editor.grid);
  const bool pressing = gui.mouseState == kMousePressed || gui.mouseState == kMouseDoublePressed;
  const bool overWindow = OverWindow(gui, fe.platform.MouseX(), fe.platform.MouseY());
  // The window manager moves the focus only on a first press; a quick second press outside the
  // windows is meant for the level all the same.
  if (pressing && !overWindow) gui.activeWindow = nullptr;
  // While a window has the focus, or is being pressed, the level gets no mouse input. Dropping the
  // drag keeps a later release from placing or settling something.
  if (gui.activeWindow != nullptr || (pressing && overWindow)) {
    editor.dragging = false;
    return;
  }
  if (gui.mouseWheel != 0) Zoom(fe.camera, gui.mouseWheel);
  const int16_t state = gui.mouseState;
  if (state == kMousePressed || state == kMouseDoublePressed) {
    // The toolbar is asked before the world, so a press on a tile never also selects or places
    // something behind it.
    const int tile = TileAt(fe.camera.screenWidth, fe.camera.screenHeight, fe.platform.MouseX(),
                            fe.platform.MouseY());
    if (tile >= 0) {
      ChooseTile(ctx, tile);
    } else {
      PressInWorld(ctx, snapped);
    }
  } else if (state == kMouseHeld && editor.dragging && editor.tool == EditorTool::kSelect) {
    // Each frame moves the selection by the change since the last one, and dragLast then advances.
    // The steps add up to the snapped distance from dragStart, and no move is made while the mouse
    // stays at one grid point.
    const Vec2 delta = snapped - editor.dragLast;
    if (delta.x != 0.0 || delta.y != 0.0) MoveSelection(ctx, delta);
    editor.dragLast = snapped;
  } else if (state == kMouseReleased && editor.dragging) {
    ReleaseInWorld(ctx, snapped);
  }
}

// Shows the middle of the level's bodies in the middle of the screen, at scale 1.
void LookAtLevel(const EditorContext& ctx) {
  const World& world = ctx.frontend.world;
  Camera& camera = ctx.frontend.camera;
  camera.zoom = camera.zoomSetting = 0.0;
  camera.cameraPos = {0.0, 0.0};
  // A level without particles keeps the view at the origin. Particles are counted from slot 1, so
  // slot 1 can start the bounds below.
  if (world.particleCount < 1) return;
  Vec2 min = world.particles[1].p, max = min;
  for (int k = 2; k <= world.particleCount; ++k) {
    const Vec2 p = world.particles[k].p;
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  // cameraPos is the view's upper left corner at scale 1, so half the screen is taken off the
  // middle. Particles from x 100 to 500 on a screen 800 wide give (600 - 800) / 2 = -100, and the
  // view then runs from -100 to 700 around 300.
  camera.cameraPos = {std::round((min.x + max.x - camera.screenWidth) / 2),
                      std::round((min.y + max.y - camera.screenHeight) / 2)};
}

// "Go !" in the level browser opens the chosen level in the editor instead of playing it.
void HandleBrowser(const EditorContext& ctx) {
  const FrontendContext& fe = ctx.frontend;
  UpdateLevelBrowser(fe);
  if (fe.menuAction != MenuAction::kGo) return;
  // The choice is used up here, so that it is not acted on again as a request to play the level.
  fe.menuAction = MenuAction::kNone;
  fe.display.showCursor = 1;
  if (!Unsaved(ctx.editor)) {
    OpenLevelFile(ctx, fe.levelPath);
    return;
  }
  // Kept until the question is answered in a later frame, when Answer passes it to OpenLevelFile.
  ctx.editor.questionPath = fe.levelPath;
  AskQuestion(ctx, EditorQuestion::kOpenLevel, "open " + fe.levelPath + "?",
              {"The level has changes that are not saved.",
               "Opening another level throws them away (undo brings them back)."},
              {"open", "cancel"});
}

// Buttons count from 1 in the order of the labels given to AskQuestion: for kLeave, 1 is save, 2
// is leave and 3 is stay. A button without a case here, such as cancel, just leaves the question
// closed.
void Answer(const EditorContext& ctx, EditorQuestion question, int button) {
  EditorState& editor = ctx.editor;
  // Read after HandleQuestion has called CloseQuestion, so closing must leave questionPath in
  // place. It is a copy, so the handlers keep the same path even if a new question sets another.
  const std::string path = editor.questionPath;
  switch (question) {
    case EditorQuestion::kNone:
    case EditorQuestion::kReport:
      break;
    case EditorQuestion::kOverwrite:
    case EditorQuestion::kSaveProblems:
      if (button == 1) RequestSave(ctx, path, question);
      break;
    case EditorQuestion::kApplyProblems:
      if (button == 1) ApplyTriggerLines(ctx, editor.pendingLines);
      break;
    case EditorQuestion::kLeave:
      // Saving only opens the save window; the editor stays open afterwards.
      if (button == 1) OpenSaveWindow(ctx);
      if (button == 2) editor.open = false;
      break;
    case EditorQuestion::kNewLevel:
      if (button == 1) StartNewLevel(ctx);
      break;
    case EditorQuestion::kOpenLevel:
      if (button == 1) OpenLevelFile(ctx, path);
      break;
  }
}

// True while a question is open (a report of the checker's findings only while it is being
// closed): it takes the frame's keys and clicks.
bool HandleQuestion(const EditorContext& ctx) {
  const EditorQuestion question = ctx.editor.question;
  if (question == EditorQuestion::kNone) return false;
  const bool holds = question != EditorQuestion::kReport;
  const int answer = QuestionAnswer(ctx, holds);
  // 0 means no answer yet, and a negative answer closes the question without choosing a button.
  // The question is closed before Answer runs, so that an answer can open the next question
  // without having it closed again.
  if (answer == 0) return holds;
  CloseQuestion(ctx);
  if (answer > 0) Answer(ctx, question, answer);
  return true;
}

// Nearly every edit is made while the left button is down; the level text is compared once it
// is up, so that a drag is one step of the history.
void SettleEdits(const EditorContext& ctx) {
  if (ctx.editor.edited && !ctx.frontend.platform.MouseButtonDown(MouseButton::kLeft)) {
    RecordEdit(ctx);
  }
}

}  // namespace

void OpenEditor(const EditorContext& ctx) {
  const FrontendContext& fe = ctx.frontend;
  fe.resetForMenu();
  fe.display.showCursor = 1;
  // Nothing moves in the editor, so the menu's sparkles, effects and weather would hang still.
  fe.effectState.weatherParticles.Clear();
  fe.effectState.effects.Clear();
  ClearEffectParticles(fe.effectState.particles);
  fe.world.damping = 0.0;
  EditorState& editor = ctx.editor;
  // Within one run the level comes back with its whole history, so that undo reaches back past
  // leaving; after a start of the game, from the working copy.
  EditorHistory history = std::move(editor.history);
  std::string fileName = std::move(editor.fileName);
  std::string savedText = std::move(editor.savedText);
  editor = EditorState{};
  editor.open = true;
  editor.view.screenWidth = ctx.levelCamera.screenWidth;
  editor.view.screenHeight = ctx.levelCamera.screenHeight;
  // An empty current text means there is no earlier level in this run. If there is none, or it
  // does not load, the working copy is tried, and a new level is the last resort, so the editor
  // always opens with something.
  if (!history.Current().empty() && RebuildLevel(ctx, history.Current())) {
    editor.history = std::move(history);
    editor.fileName = std::move(fileName);
    editor.savedText = std::move(savedText);
  } else if (!OpenWorkingCopy(ctx)) {
    StartNewLevel(ctx);
  }
  LookAtLevel(ctx);
}

void UpdateEditor(const EditorContext& ctx) {
  const FrontendContext& fe = ctx.frontend;
  Platform& platform = fe.platform;
  // Worked out before any input is handled, since picking, snapping and dragging all read
  // mouseWorld.
  fe.camera.mouseWorld = ScreenToWorld(fe.camera, platform.MouseX(), platform.MouseY());
  // Read every frame, so that the keys of one text line are never seen twice.
  const std::string typed = platform.TypedText();
  if (HandleQuestion(ctx)) {
    // An answer can itself edit the level, for example by applying trigger lines, so the edit is
    // recorded before the early return.
    SettleEdits(ctx);
    return;
  }
  HandleBrowser(ctx);
  const bool typing = UpdateEditorWindows(ctx, typed);
  // The browser or a window may have asked a question in this very frame; keys and clicks then
  // wait for its answer. A window that takes typed text keeps the keys but not the mouse.
  if (ctx.editor.question == EditorQuestion::kNone) {
    if (!typing) HandleKeys(ctx);
    // The keys may just have closed the editor.
    if (ctx.editor.open) {
      HandlePan(ctx);
      HandleMouse(ctx);
    }
  }
  SettleEdits(ctx);
  // Comes last, after panning and zooming, so that the water fills the view as it now stands.
  ShowWaterSurfaces(ctx);
}

// The level's own camera is copied into the editor state, apart from the view that is panned and
// zoomed here. The selection and bindFirst are indexes into the old World, so they are dropped.
// All this also happens when loading fails, and the caller has to check the result.
bool LoadLevelIntoEditor(const EditorContext& ctx, const std::string& path) {
  const bool loaded = ctx.loadLevel(path);
  ctx.editor.levelCameraPos = ctx.levelCamera.cameraPos;
  ctx.editor.levelZoom = ctx.levelCamera.zoom;
  ctx.editor.selection = {};
  ctx.editor.bindFirst = 0;
  UpdateBounds(ctx.frontend.world);
  ShowWaterSurfaces(ctx);
  return loaded;
}

// Writes the camera position and zoom kept from loading, so moving the editor's view does not
// change the text or count as an edit.
std::string EditedLevelText(const EditorContext& ctx) {
  Camera camera = ctx.levelCamera;
  camera.cameraPos = ctx.editor.levelCameraPos;
  camera.zoom = ctx.editor.levelZoom;
  return LevelText(LevelSource{ctx.frontend.world, ctx.level, ctx.triggers, camera});
}

WriteResult SaveEditedLevel(const EditorContext& ctx, const std::string& path) {
  const FileSystem& files = ctx.frontend.platform.Files();
  files.MakeDirectory(kPlayerLevelDirectory);
  return SaveLevelText(files, EditedLevelText(ctx), path);
}

// Goes through a file because loadLevel takes a path. False can mean two things: if the write
// failed the World is untouched, but if the load failed it has already been changed.
bool RebuildLevel(const EditorContext& ctx, const std::string& text) {
  if (!ctx.frontend.platform.Files().WriteFile(kEditorScratchPath, text)) return false;
  const EditorSelection kept = ctx.editor.selection;
  const bool loaded = LoadLevelIntoEditor(ctx, kEditorScratchPath);
  ctx.editor.selection = kept;
  return loaded;
}

void OpenLevelFile(const EditorContext& ctx, const std::string& path) {
  EditorState& editor = ctx.editor;
  // Changes not yet recorded go into the history first. Undo can then bring them back after the
  // switch, and a failed load can restore them.
  RecordEdit(ctx);
  if (!LoadLevelIntoEditor(ctx, path)) {
    Complain(ctx, "Map Not found !");
    RebuildLevel(ctx, editor.history.Current());  // the failed load emptied the World
    return;
  }
  editor.fileName = path;
  // Pushed rather than reset, so undo leads back to the level that was open before. The saved text
  // is taken from the writer and not from the file, so it can be compared with later texts from
  // the same writer.
  editor.history.Push(EditedLevelText(ctx));
  editor.savedText = editor.history.Current();
  WriteWorkingCopy(ctx);
  LookAtLevel(ctx);
  Tell(ctx, "editing " + path);
}

// Unlike OpenLevelFile this resets the history, so the level before it cannot be undone to. The
// scene has to be cleared, and the camera values with it, before EditedLevelText reads them for
// the first entry.
void StartNewLevel(const EditorContext& ctx) {
  EditorState& editor = ctx.editor;
  ctx.clearScene();
  editor.levelCameraPos = {};
  editor.levelZoom = 0.0;
  editor.selection = {};
  editor.bindFirst = 0;
  editor.fileName.clear();
  editor.history.Reset(EditedLevelText(ctx));
  editor.savedText = editor.history.Current();
  WriteWorkingCopy(ctx);
  LookAtLevel(ctx);
}

void ShowWaterSurfaces(const EditorContext& ctx) {
  // The water surfaces reach along their lines over the whole view, as they do in play; the water
  // below them is drawn from there.
  World& world = ctx.frontend.world;
  // Stops at the first pass that adds no node, which means the surfaces already cover the view.
  // The limit bounds the work of one call if they keep growing.
  for (int pass = 0; pass < kMaxSurfacePasses; ++pass) {
    const size_t before = world.surfaceNodes.size();
    Grow(world, ctx.frontend.camera);
    if (world.surfaceNodes.size() == before) break;
  }
}

}  // namespace tandem

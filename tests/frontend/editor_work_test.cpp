/*
 * Drives the level editor's steps without a frame loop: placing objects, undo and redo, saving,
 * applying triggers, and the windows and labels that show the result. A fixture owns a temporary
 * folder, a recording platform and a game, and the tests call editor functions on a context taken
 * from that game. Edits change the simulated world and are then recorded, which makes them
 * undoable. Saving moves through a chain of questions held in the editor state, so those tests
 * must call in the order a user would answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/editor.h"
#include "frontend/editor_check.h"
#include "frontend/editor_drawing.h"
#include "frontend/editor_file.h"
#include "frontend/editor_history.h"
#include "frontend/editor_questions.h"
#include "frontend/editor_tools.h"
#include "frontend/editor_windows.h"
#include "render/image_registry.h"
#include "render/view.h"
#include "shell/contexts.h"
#include "shell/game.h"
#include "support/fake_platform.h"

namespace tandem {
namespace {

// The editor on the recording platform: its files go to a temporary directory, and each step is
// called directly, as a frame would.
struct EditorFixture {
  // Declaration order matters: the platform is built from the folder's path and the game from the
  // platform, so the three must be constructed in this order and are destroyed in reverse.
  support::TempDir dir;
  support::FakePlatform platform{dir.Path()};
  Game game{platform, 1};

  EditorFixture() {
    InitWorldEntity(game.sim.world);
    LoadImages(platform, game.images);
    // This existing, empty file gives the save test something to overwrite; an empty read later
    // proves that nothing was written yet.
    dir.Write("levels/keep.lvl", "");
    OpenEditor(Editor());
  }
  EditorContext Editor() { return EditorOf(game); }
  // A failed ASSERT leaves this helper, not the calling test, so the test goes on without the
  // object. RecordEdit has to follow the placement, since it turns the changed level into one undo
  // step.
  void Place(EditorTool tool, Vec2 a, Vec2 b) {
    ASSERT_NE(PlaceObject(Editor(), tool, a, b), "");
    RecordEdit(Editor());
  }
  // The world entity set up in the constructor is not counted: an empty level gives 0.
  int Bodies() const { return game.sim.world.entityCount; }
  // Leaves and opens the editor again, as Escape and the menu's "editor" item do.
  void Reopen() {
    // The reset clears the simulation, so what shows up after OpenEditor must come from the stored
    // working copy and not from bodies left in memory.
    game.editor.open = false;
    ResetForMenu(game.sim);
    OpenEditor(Editor());
  }
};

// Saved without a question; the checker's report of warnings may follow.
bool Saved(const EditorState& editor) {
  return !Unsaved(editor) && (editor.question == EditorQuestion::kNone ||
                              editor.question == EditorQuestion::kReport);
}

TEST(EditorHistory, KeepsTwoHundredStepsAndForgetsRedoOnANewEdit) {
  EditorHistory history;
  history.Reset("0");
  EXPECT_FALSE(history.Push("0")) << "an unchanged level is no step";
  // The start value plus 250 pushes exceed the limit, so the oldest states drop out. From "250",
  // 200 undos lead to "50", and the next Undo returns false, which ends the loop below.
  for (int k = 1; k <= 250; ++k) ASSERT_TRUE(history.Push(std::to_string(k)));
  int undone = 0;
  while (history.Undo()) ++undone;
  EXPECT_EQ(undone, 200);
  EXPECT_EQ(history.Current(), "50");
  ASSERT_TRUE(history.Redo());
  EXPECT_EQ(history.Current(), "51");
  // At "51" the states "52" to "250" are still ahead. Pushing here discards them and puts "new"
  // directly after "51", so one undo returns to "51".
  ASSERT_TRUE(history.Push("new"));
  EXPECT_FALSE(history.CanRedo());
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(history.Current(), "51");
}

TEST(EditorWork, EveryEditIsUndoneAndRedoneStepByStep) {
  EditorFixture f;
  f.Place(EditorTool::kBox, {100, 100}, {100, 100});
  f.Place(EditorTool::kPlayer1, {300, 100}, {300, 100});
  f.Place(EditorTool::kRegion, {100, 300}, {200, 400});
  // Three edits but two bodies: a region is kept in the level's own list, so the first undo
  // empties that list and leaves the body count alone.
  ASSERT_EQ(f.Bodies(), 2);
  ASSERT_EQ(f.game.sim.level.regions.size(), 1u);
  ASSERT_TRUE(UndoEdit(f.Editor()));
  EXPECT_TRUE(f.game.sim.level.regions.empty());
  ASSERT_TRUE(UndoEdit(f.Editor()));
  EXPECT_EQ(f.Bodies(), 1);
  ASSERT_TRUE(RedoEdit(f.Editor()));
  EXPECT_EQ(f.Bodies(), 2);
  ASSERT_TRUE(UndoEdit(f.Editor()));
  ASSERT_TRUE(UndoEdit(f.Editor()));
  EXPECT_EQ(f.Bodies(), 0);
  // All three steps are taken back, and the state the editor opened with is the floor: a further
  // undo reports false and changes nothing.
  EXPECT_FALSE(UndoEdit(f.Editor()));
  // A new edit after undoing drops the steps redo would have brought back.
  f.Place(EditorTool::kWheel, {500, 500}, {500, 500});
  EXPECT_FALSE(RedoEdit(f.Editor()));
  EXPECT_EQ(f.Bodies(), 1);
}

TEST(EditorWork, TheWorkingCopyOutlivesLeavingTheEditorAndTheGame) {
  EditorFixture f;
  EXPECT_EQ(f.game.editor.fileName, "") << "a new level has no file name";
  EXPECT_FALSE(Unsaved(f.game.editor)) << "an empty new level has nothing to lose";
  f.Place(EditorTool::kPlayer1, {100, 100}, {100, 100});
  f.Place(EditorTool::kPlayer2, {200, 100}, {200, 100});
  EXPECT_TRUE(Unsaved(f.game.editor));
  f.Reopen();
  EXPECT_EQ(f.Bodies(), 2) << "leaving and coming back keeps the level";
  EXPECT_EQ(f.game.editor.fileName, "");
  EXPECT_TRUE(Unsaved(f.game.editor));

  // A new game on the same folder finds the working copy too, with its file name once saved.
  RequestSave(f.Editor(), "levels\\mine.lvl", EditorQuestion::kNone);
  // Both players are present, so the checker raises no error that would hold up the save; warnings
  // may still open a report.
  ASSERT_TRUE(Saved(f.game.editor));
  EXPECT_TRUE(f.dir.Exists("levels/mine.lvl"));
  f.Place(EditorTool::kBox, {400, 100}, {400, 100});
  // The first game is still alive and its editor was never closed, so the box can be found only if
  // the working copy was stored by the time the edit was recorded. The count of 3 is two players
  // and the box.
  Game again{f.platform, 1};
  InitWorldEntity(again.sim.world);
  OpenEditor(EditorOf(again));
  EXPECT_EQ(again.sim.world.entityCount, 3);
  EXPECT_EQ(again.editor.fileName, "levels\\mine.lvl");
  EXPECT_TRUE(Unsaved(again.editor)) << "the box came after the save";
}

TEST(EditorWork, SavingAsksBeforeReplacingAnotherFileOrWritingALevelTheGameRefuses) {
  EditorFixture f;
  // The last argument of RequestSave names the question already answered. With kNone the checker's
  // errors stop the save, with kSaveProblems the existing file does, and with kOverwrite the level
  // is written.
  f.Place(EditorTool::kBox, {100, 100}, {100, 100});
  // No players: the checker's errors come first, and nothing is written.
  RequestSave(f.Editor(), "levels\\keep.lvl", EditorQuestion::kNone);
  EXPECT_EQ(f.game.editor.question, EditorQuestion::kSaveProblems);
  EXPECT_EQ(f.dir.Read("levels/keep.lvl"), "");
  const Window* question = FindWindowByTitle(f.game.sim.gui, kQuestionTitle);
  ASSERT_NE(question, nullptr);
  ASSERT_FALSE(question->scrollAreas.empty());
  EXPECT_NE(question->scrollAreas.front().Item(1).find("no body of type \"player\""),
            std::string::npos)
      << question->scrollAreas.front().Item(1);
  // "save anyway": then the other file is named, and still nothing is written.
  CloseQuestion(f.Editor());
  RequestSave(f.Editor(), "levels\\keep.lvl", EditorQuestion::kSaveProblems);
  EXPECT_EQ(f.game.editor.question, EditorQuestion::kOverwrite);
  EXPECT_EQ(f.dir.Read("levels/keep.lvl"), "");
  CloseQuestion(f.Editor());
  RequestSave(f.Editor(), "levels\\keep.lvl", EditorQuestion::kOverwrite);
  EXPECT_NE(f.dir.Read("levels/keep.lvl").find("Entity("), std::string::npos);
  EXPECT_EQ(f.game.editor.fileName, "levels\\keep.lvl");
  EXPECT_FALSE(Unsaved(f.game.editor));
  // Saving again under its own name asks nothing more than the checker's errors.
  f.Place(EditorTool::kPlayer1, {300, 100}, {300, 100});
  f.Place(EditorTool::kPlayer2, {400, 100}, {400, 100});
  // The file name was set by the previous save, so the same path no longer counts as another file
  // and kNone is enough to write.
  RequestSave(f.Editor(), "levels\\keep.lvl", EditorQuestion::kNone);
  EXPECT_TRUE(Saved(f.game.editor));
  EXPECT_NE(f.dir.Read("levels/keep.lvl").find("player2"), std::string::npos);
}

TEST(EditorWork, TriggerLinesTheReaderWouldLoseAreNamed) {
  const std::vector<std::string> lines = {
      "Event(levelstart())",  // before any NewTrigger
      "NewTrigger",
      "Event(levelstart())",
      "Action(createtip(Light the torch,1000,255,255,0))",  // read as a Light line
      "Condition(eventless(1))",                            // read as an Event line
      "Action(createtip(Hi (you),100,255,0,0))",            // cut at its first ")"
      "Action(createtip(fine,100,255,0,0))",
      "Actoin(typo())",  // ignored
  };
  const std::vector<std::string> losses = TriggerLineLosses(lines);
  const std::vector<std::string> expected = {
      "line 1: no NewTrigger line comes before it: the game drops it",
      "    Event(levelstart())",
      "line 4: the game reads this as a Light line, not as an Action line",
      "    Action(createtip(Light the torch,1000,255,255,0))",
      "line 5: the game reads this as an Event line, not as a Condition line",
      "    Condition(eventless(1))",
      "line 6: only \"createtip(Hi (you)\" is kept: a trigger text ends at its first \")\"",
      "    Action(createtip(Hi (you),100,255,0,0))",
      "line 8: the game ignores this line",
      "    Actoin(typo())",
  };
  EXPECT_EQ(losses, expected);
}

TEST(EditorWork, ApplyShowsTheCheckersFindingsAndKeepsALineBeforeItIsLost) {
  EditorFixture f;
  f.Place(EditorTool::kPlayer1, {100, 100}, {100, 100});
  f.Place(EditorTool::kPlayer2, {200, 100}, {200, 100});
  ApplyTriggerLines(f.Editor(), {"NewTrigger", "Event(levelstart())", "Action(blowup(3))"});
  ASSERT_EQ(f.game.editor.question, EditorQuestion::kReport);
  const Window* report = FindWindowByTitle(f.game.sim.gui, kQuestionTitle);
  ASSERT_NE(report, nullptr);
  const ScrollArea& area = report->scrollAreas.front();
  // The finding names the line of the file, then shows the line itself.
  bool named = false;
  // Items count from 1, and the loop starts at 2 because it also looks at the item before. A
  // finding is a pair, so the indented text counts only directly below an item that starts with
  // "line ".
  for (int k = 2; k <= area.count; ++k) {
    named = named ||
            (area.Item(k) == "    Action(blowup(3))" && area.Item(k - 1).rfind("line ", 0) == 0);
  }
  EXPECT_TRUE(named) << area.Item(1);
  // The report does not block the change: the trigger is in the game even though its action was
  // objected to.
  ASSERT_EQ(f.game.sim.triggers.list.size(), 1u);
}

TEST(EditorWork, RegionsShowTheirIdsAndThePropertiesWindowNamesTheSelection) {
  EditorFixture f;
  f.Place(EditorTool::kRegion, {100, 300}, {200, 400});
  f.Place(EditorTool::kPortal, {500, 100}, {500, 200});
  const int32_t id = f.game.sim.level.regions.front().id;
  // Forgets the calls made so far, so a matching text can come only from the label drawing below.
  f.platform.calls.clear();
  const View view = MakeView(f.game.editor.view, 0, 0, 0.0);
  DrawEditorLabels(f.Editor(), view);
  bool shown = false;
  for (const auto& call : f.platform.CallsOf("text")) {
    // The label sits 3 right of and 2 below the region's corner at (100, 300), in a view that is
    // not scrolled.
    shown = shown || (call.text == "region " + std::to_string(id) && call.x == 103 && call.y == 302);
  }
  EXPECT_TRUE(shown);
  f.game.editor.selection = PickObject(f.Editor(), {150, 350}, 5.0);
  OpenPropertiesWindow(f.Editor());
  const Window* props = FindWindowByTitle(f.game.sim.gui, kPropertiesTitle);
  ASSERT_NE(props, nullptr);
  EXPECT_EQ(props->labels[4].text, "region, id " + std::to_string(id));
  // One portal placement made a pair: the drawn one at x = 500 and a partner near x = 800, which
  // has id 2 and leads back to 1.
  f.game.editor.selection = PickObject(f.Editor(), {800, 150}, 5.0);
  RefreshPropertiesWindow(f.Editor());
  // The pointer from before the refresh is used again, so the refresh has to rewrite the labels of
  // the open window rather than build a new one.
  EXPECT_EQ(props->labels[4].text, "portal, id 2, leads to 1");
}

TEST(EditorWork, WaterIsDrawnAlongItsLineAcrossTheView) {
  EditorFixture f;
  f.Place(EditorTool::kWaterSpace, {600, 700}, {600, 700});
  ShowWaterSurfaces(f.Editor());
  const auto& nodes = f.game.sim.world.surfaceNodes;
  ASSERT_GT(nodes.size(), 40u) << "the surface reaches over the 1280-pixel view";
  // Starting values far outside the view make the first node replace both. The node count asserted
  // above rules out an empty list, which would leave them as they are.
  double left = 1e9, right = -1e9;
  for (const SurfaceNode& node : nodes) {
    EXPECT_EQ(node.rest.y, 700.0);
    left = std::min(left, node.rest.x);
    right = std::max(right, node.rest.x);
  }
  EXPECT_LT(left, 0.0);
  EXPECT_GT(right, 1280.0);
  EXPECT_EQ(f.game.sim.world.waterSpaces.front().type, "lightblue");
}

}  // namespace
}  // namespace tandem

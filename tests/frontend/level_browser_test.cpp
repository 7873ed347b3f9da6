/*
 * Drives the level browser window over a small tree of level files and checks its rows, its
 * buttons and what it leaves in the game's progress state. BrowserFixture writes the tree, opens
 * the browser and keeps a pointer to its window. Tests mostly set the selected row and a button or
 * list state by hand, call UpdateLevelBrowser and read levelPath, levelDirectory and menuAction.
 * Starting a level or a replay closes the windows, so after that the fixture's window pointer must
 * not be used.
 */
#include "frontend/level_browser.h"

#include <gtest/gtest.h>

#include "gui/menu_fixture.h"
#include "level/best_times.h"
#include "shell/contexts.h"

namespace tandem {
namespace {

struct BrowserFixture : MenuFixture {
  Window* browser = nullptr;

  BrowserFixture() {
    stepPhysics = false;
    dir.Write("levels/a.lvl", "");
    dir.Write("levels/b.lvl", "");
    dir.Write("levels/notes.txt", "");
    dir.Write("levels/bonus/c.lvl", "");
    dir.Write("levels/bonus/deeper/d.lvl", "");
    OpenLevelBrowser(FrontendOf(game));
    // The browser just opened is the last window in the list. A test that closes the windows and
    // opens the browser again has to set this pointer anew.
    browser = &game.sim.gui.windows.back();
  }
  ScrollArea& Area() { return browser->scrollAreas.front(); }

  // Item(k) counts rows from 1, as Area().selected does, while Area().items[k] counts from 0.
  std::vector<std::string> Items() {
    std::vector<std::string> items;
    for (int k = 1; k <= Area().count; ++k) items.push_back(Area().Item(k));
    return items;
  }

  // Selects an entry and confirms it with "Go !" or a double click, as the widgets report them.
  void Choose(const std::string& entry, bool doubleClick) {
    // The browser opens inactive, and an update does not follow the selection until its window is
    // the active one.
    game.sim.gui.activeWindow = browser;
    const auto items = Items();
    const auto it = std::find(items.begin(), items.end(), entry);
    // A failed ASSERT returns from Choose alone, so the calling test still runs on.
    ASSERT_NE(it, items.end()) << entry;
    Area().selected = static_cast<int16_t>(it - items.begin() + 1);
    (doubleClick ? Area().state : browser->buttons.front().state) =
        doubleClick ? kMouseDoublePressed : kMouseReleased;
    UpdateLevelBrowser(FrontendOf(game));
    // Once a level is chosen the windows are gone and browser dangles. After a directory the same
    // window stays open; its states are cleared by hand because no GUI step runs between two
    // calls, and a leftover release would count again in the next update.
    if (!game.sim.gui.windows.empty()) {
      Area().state = 0;
      browser->buttons.front().state = 0;
    }
  }
};

TEST(LevelBrowser, OpensCentredWithDirectoriesFirstInTheirColours) {
  BrowserFixture f;
  EXPECT_EQ(f.browser->title, "Load Level");
  // The window is 400 x 400, centred on 1280 x 1024: (1280 - 400) / 2 = 440 and (1024 - 400) / 2 =
  // 312.
  EXPECT_EQ(f.browser->x, 440);
  EXPECT_EQ(f.browser->y, 312);
  EXPECT_EQ(f.game.sim.gui.activeWindow, nullptr);
  EXPECT_EQ(f.Items(), (std::vector<std::string>{"..\\", "bonus\\", "a.lvl", "b.lvl"}));
  EXPECT_EQ(f.Area().selected, 1);
  const int colours[4][3] = {{200, 200, 255}, {200, 200, 255}, {200, 255, 200}, {200, 255, 200}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(f.Area().items[k].red, colours[k][0]);
    EXPECT_EQ(f.Area().items[k].green, colours[k][1]);
    EXPECT_EQ(f.Area().items[k].blue, colours[k][2]);
  }
  ASSERT_EQ(f.browser->buttons.size(), 2u);
  EXPECT_EQ(f.browser->buttons[0].text, "Go !");
  EXPECT_EQ(f.browser->buttons[1].text, "watch");
}

// Row 1, the "..\" entry, is the fallback for a path in another directory, a file that does not
// exist, a bare directory and a file that is no level. Since row 1 is a directory, the update at
// the end has no level to write over the saved path.
TEST(LevelBrowser, OpensOnTheSavedLevelWhenItLiesInTheListedDirectory) {
  const struct {
    const char* saved;
    int16_t row;
  } cases[] = {{"levels\\b.lvl", 4},         {"levels\\a.lvl", 3},   {"levels\\bonus\\c.lvl", 1},
               {"levels\\missing.lvl", 1},   {"levels\\bonus\\", 1}, {"levels\\notes.txt", 1},
               {"elsewhere\\levels\\a.lvl", 1}};
  for (const auto& c : cases) {
    BrowserFixture f;
    // The fixture opened its browser before the saved path was set, so that window goes and a
    // second one is opened.
    CloseAllWindows(f.game.sim.gui);
    f.game.sim.progress.levelPath = c.saved;
    OpenLevelBrowser(FrontendOf(f.game));
    f.browser = &f.game.sim.gui.windows.back();
    EXPECT_EQ(f.Area().selected, c.row) << c.saved;
    // The browser leaves the saved level alone until the player picks another level.
    f.game.sim.gui.activeWindow = f.browser;
    UpdateLevelBrowser(FrontendOf(f.game));
    EXPECT_EQ(f.game.sim.progress.levelPath, c.saved);
  }
}

TEST(LevelBrowser, ListsTheBestTimeBesideEachLevelThatHasOne) {
  BrowserFixture f;
  RecordBestTime(f.game.bestTimes, "levels\\a.lvl", 1250);
  RecordBestTime(f.game.bestTimes, "levels\\bonus\\c.lvl", 3600);
  RecordBestTime(f.game.bestTimes, "levels\\c.lvl", 10);  // another directory's level
  CloseAllWindows(f.game.sim.gui);
  OpenLevelBrowser(FrontendOf(f.game));
  f.browser = &f.game.sim.gui.windows.back();
  std::vector<std::string> notes;
  for (int k = 1; k <= f.Area().count; ++k) notes.push_back(f.Area().items[k - 1].note);
  // Times count 60 to the second: 1250 / 60 is 20.83 seconds, and the 3600 checked below is
  // exactly one minute. Directory rows have an empty note.
  EXPECT_EQ(notes, (std::vector<std::string>{"", "", "0:20.83", ""}));
  f.Choose("bonus\\", false);
  EXPECT_EQ(f.Items(), (std::vector<std::string>{"..\\", "deeper\\", "c.lvl"}));
  EXPECT_EQ(f.Area().items[2].note, "1:00.00");
}

TEST(LevelBrowser, WatchPlaysTheSelectedLevelsSolutionAndSaysWhenThereIsNone) {
  BrowserFixture f;
  f.dir.Write("solutions/a.rec", "seed 1\n");
  f.game.sim.gui.activeWindow = f.browser;
  // Both references point into the browser window and end with it at the last update. Nothing
  // resets watch.state in between, so the single release set below acts in all three updates.
  Button& watch = f.browser->buttons[1];
  const Label& note = f.browser->labels.front();

  f.Area().selected = 4;  // b.lvl: no solution
  watch.state = kMouseReleased;
  UpdateLevelBrowser(FrontendOf(f.game));
  EXPECT_EQ(note.text, "no replay");
  EXPECT_EQ(f.game.sim.progress.menuAction, MenuAction::kNone);
  ASSERT_EQ(f.game.sim.gui.windows.size(), 1u);

  f.Area().selected = 2;  // a directory: nothing to say
  UpdateLevelBrowser(FrontendOf(f.game));
  EXPECT_EQ(note.text, "");
  EXPECT_EQ(f.game.sim.progress.menuAction, MenuAction::kNone);

  f.Area().selected = 3;  // a.lvl has solutions\a.rec
  UpdateLevelBrowser(FrontendOf(f.game));
  EXPECT_EQ(f.game.sim.progress.menuAction, MenuAction::kWatch);
  EXPECT_EQ(f.game.sim.progress.levelPath, "levels\\a.lvl");
  EXPECT_EQ(f.game.display.showCursor, 0);
  EXPECT_TRUE(f.game.sim.gui.windows.empty());
}

TEST(LevelBrowser, TheEditorsBrowserHasNoWatchButton) {
  BrowserFixture f;
  CloseAllWindows(f.game.sim.gui);
  // With false the browser is built without the watch button and without the label that would hold
  // its note.
  OpenLevelBrowser(FrontendOf(f.game), false);
  ASSERT_EQ(f.game.sim.gui.windows.back().buttons.size(), 1u);
  EXPECT_TRUE(f.game.sim.gui.windows.back().labels.empty());
}

TEST(LevelBrowser, WalksIntoSubdirectoriesAndDotDotGoesBackToTheFirstLevel) {
  BrowserFixture f;
  LevelProgress& shell = f.game.sim.progress;
  f.Choose("..\\", false);  // in levels\ itself: stays
  EXPECT_EQ(shell.levelDirectory, "levels\\");
  f.Choose("bonus\\", false);  // "Go !" on a directory enters it
  EXPECT_EQ(shell.levelDirectory, "levels\\bonus\\");
  EXPECT_EQ(f.Items(), (std::vector<std::string>{"..\\", "deeper\\", "c.lvl"}));
  f.Choose("deeper\\", true);
  EXPECT_EQ(shell.levelDirectory, "levels\\bonus\\deeper\\");
  EXPECT_EQ(f.Items(), (std::vector<std::string>{"..\\", "d.lvl"}));
  f.Choose("..\\", true);
  EXPECT_EQ(shell.levelDirectory, "levels\\");
  EXPECT_EQ(f.Items(), (std::vector<std::string>{"..\\", "bonus\\", "a.lvl", "b.lvl"}));
  EXPECT_EQ(shell.menuAction, MenuAction::kNone);
}

TEST(LevelBrowser, ALevelFileStartsPlay) {
  for (bool doubleClick : {false, true}) {
    BrowserFixture f;
    // The second window shows that starting a level closes every window, not just the browser. It
    // is added after f.browser was taken, so adding a window must leave the addresses of the
    // others unchanged.
    CreateWindow(f.game.sim.gui, 0, 0, 100, 100, "another");
    f.Choose("b.lvl", doubleClick);
    EXPECT_EQ(f.game.sim.progress.levelPath, "levels\\b.lvl");
    EXPECT_EQ(f.game.sim.progress.menuAction, MenuAction::kGo);
    EXPECT_EQ(f.game.display.showCursor, 0);
    EXPECT_TRUE(f.game.sim.gui.windows.empty());
  }
}

TEST(LevelBrowser, LevelPathFollowsASelectedLevelOnlyWhileTheBrowserIsActive) {
  BrowserFixture f;
  LevelProgress& shell = f.game.sim.progress;
  shell.levelPath = "levels\\world_1.lvl";
  f.Area().selected = 3;
  UpdateLevelBrowser(FrontendOf(f.game));
  EXPECT_EQ(shell.levelPath, "levels\\world_1.lvl");
  f.game.sim.gui.activeWindow = f.browser;
  UpdateLevelBrowser(FrontendOf(f.game));
  EXPECT_EQ(shell.levelPath, "levels\\a.lvl");
  // A directory or no selection leaves the last level chosen.
  f.Area().selected = 2;
  UpdateLevelBrowser(FrontendOf(f.game));
  EXPECT_EQ(shell.levelPath, "levels\\a.lvl");
  // Rows count from 1, so 0 stands for no selection.
  f.Area().selected = 0;
  UpdateLevelBrowser(FrontendOf(f.game));
  EXPECT_EQ(shell.levelPath, "levels\\a.lvl");
  EXPECT_EQ(shell.menuAction, MenuAction::kNone);
}

TEST(LevelBrowser, DoubleClickWithTheMouseStartsALevel) {
  BrowserFixture f;
  // The list starts at (450, 362); row k spans 16 pixels from 362 + 16 (k - 1).
  const int y = 362 + 16 * 3 + 8;  // b.lvl
  f.Frame(500, y, false);
  f.Frame(500, y, true);  // activates the window and selects the row
  EXPECT_EQ(f.game.sim.gui.activeWindow, f.browser);
  EXPECT_EQ(f.Area().selected, 4);
  f.Frame(500, y, false);
  f.Frame(500, y, true);  // second press within 15 frames
  // The double press is set in one frame and the browser acts on it in the next, hence the extra
  // frame before the action is checked.
  EXPECT_EQ(f.Area().state, kMouseDoublePressed);
  f.Frame(500, y, true);
  EXPECT_EQ(f.game.sim.progress.menuAction, MenuAction::kGo);
  EXPECT_EQ(f.game.sim.progress.levelPath, "levels\\b.lvl");
}

// A folder with more entries than the list holds says how many it left out.
TEST(LevelBrowser, SaysWhenAFolderHoldsMoreThanTheListShows) {
  MenuFixture f;
  // Counting from 10000 gives all names five digits, so their order by name is also their order by
  // number.
  for (int k = 0; k < kMaxScrollItems + 5; ++k) {
    f.dir.Write("levels/many/l" + std::to_string(10000 + k) + ".lvl", "");
  }
  ScrollArea area;
  EXPECT_EQ(FillLevelList(area, f.game.platform.Files(), "levels\\", BestTimes{}), 0);
  // The 1005 files and "..\" make 1006 entries; the list takes 1000, and the return value is the 6
  // left out.
  EXPECT_EQ(FillLevelList(area, f.game.platform.Files(), "levels\\many\\", BestTimes{}), 6);  // and "..\\"
  EXPECT_EQ(area.count, kMaxScrollItems);
  f.game.sim.progress.levelDirectory = "levels\\many\\";
  OpenLevelBrowser(FrontendOf(f.game));
  ASSERT_FALSE(f.game.sim.board.messages.empty());
  EXPECT_EQ(f.game.sim.board.messages.back().text,
            "this folder holds 6 more entries than the list shows (1000)");
}

}  // namespace
}  // namespace tandem

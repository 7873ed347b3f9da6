#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "support/headless_run.h"
#include "support/read_dump.h"

namespace tandem {
namespace {

using support::GameDataCopy;
using support::RunTandem;

// At 640 x 480 the menu shows the world at half scale: the "editor" item, (750, 150)-(1050, 310)
// in the world, lies round (450, 99) on the screen. The editor shows the world at scale 1 from
// (0, 0), so screen and world points agree, with its toolbar in three rows of nine tiles at the
// bottom; the properties window opens at (20, 100) with ">" at (260, 130) and the mass track bar
// at (170, 175), 120 wide; the save window opens at (140, 175) with "save" at (160, 245), the
// triggers window at (60, 60), 560 wide, with "insert" at (220, 330) and "apply" at (370, 330).
// The question window stands at (20, 90), 600 x 300, with its buttons at (90, 365), (220, 365)
// and (350, 365).
constexpr int kWidth = 640, kHeight = 480;
constexpr int kAnswerY = 365;
constexpr int kAnswerX[] = {90, 220, 350};

enum Tile {
  kSelect = 0,
  kBox = 1,
  kPlayer = 5,
  kPlayer2 = 6,
  kGround = 7,
  kPortals = 9,
  kRegion = 10,
  kLight = 11,
  kDelete = 14,
  kProperties = 15,
  kTriggers = 16,
  kTest = 17,
  kSave = 18,
  kNew = 20,
  kUndo = 21,
  kRedo = 22
};

// Builds an input script: clicks, drags, key taps and typed text, one after another.
class Script {
 public:
  explicit Script(int start = 5) : frame_(start) {}

  // A press held for two frames. A window takes the focus only from a press that comes more than
  // 15 frames after the previous one, so `settle` waits that long after the release.
  Script& Click(int x, int y, bool settle = false) {
    Add("mouse " + std::to_string(x) + " " + std::to_string(y));
    Add("button left down");
    frame_ += 2;
    Add("button left up");
    frame_ += settle ? 16 : 3;
    return *this;
  }
  Script& Drag(int x1, int y1, int x2, int y2) {
    Add("mouse " + std::to_string(x1) + " " + std::to_string(y1));
    Add("button left down");
    frame_ += 3;
    Add("mouse " + std::to_string(x2) + " " + std::to_string(y2));
    frame_ += 3;
    Add("button left up");
    frame_ += 3;
    return *this;
  }
  Script& Tile(int k) {
    const int perRow = 9, rows = 3;
    const int row = k / perRow;
    return Click(8 + (k % perRow) * 63 + 30, kHeight - 8 - 54 - (rows - 1 - row) * 58 + 27);
  }
  Script& Tap(int code) {
    Add("key tap " + std::to_string(code));
    frame_ += 2;
    return *this;
  }
  // A key tapped while others are held.
  Script& Chord(std::initializer_list<int> held, int code) {
    for (int k : held) Add("key down " + std::to_string(k));
    frame_ += 1;
    Tap(code);
    for (int k : held) Add("key up " + std::to_string(k));
    frame_ += 2;
    return *this;
  }
  Script& Answer(int button) { return Click(kAnswerX[button - 1], kAnswerY, true); }
  Script& Wait(int frames) {
    frame_ += frames;
    return *this;
  }
  // Typed on a US layout; Shift for capitals and parentheses.
  Script& Type(const std::string& text) {
    for (char c : text) {
      int code = 0;
      bool shift = false;
      const std::string rows[3] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
      const int starts[3] = {16, 30, 44};
      for (int r = 0; r < 3; ++r) {
        const size_t at = rows[r].find(static_cast<char>(std::tolower(c)));
        if (at != std::string::npos) {
          code = starts[r] + static_cast<int>(at);
          shift = std::isupper(static_cast<unsigned char>(c)) != 0;
        }
      }
      if (c >= '1' && c <= '9') code = 2 + (c - '1');
      if (c == '0') code = 11;
      if (c == '(') code = 10, shift = true;
      if (c == ')') code = 11, shift = true;
      if (c == ',') code = 51;
      if (c == '.') code = 52;
      if (c == '_') code = 12, shift = true;
      if (shift) Add("key down 42");
      frame_ += shift ? 1 : 0;
      Tap(code);
      if (shift) Add("key up 42");
      frame_ += 1;
    }
    return *this;
  }
  int Frame() const { return frame_; }
  const std::string& Text() const { return text_; }

 private:
  void Add(const std::string& event) { text_ += std::to_string(frame_) + " " + event + "\n"; }
  int frame_;
  std::string text_;
};

struct EditorRun {
  GameDataCopy data;
  support::RunResult result;

  EditorRun() {
    data.Write("settings.ini", "ScreenSolution(" + std::to_string(kWidth) + "," +
                                   std::to_string(kHeight) + ")\r\nWindowed(1)\r\n");
  }
  std::string Path(const std::string& relative) const { return (data.Path() / relative).string(); }
  void Play(const Script& script, int frames, std::vector<std::string> extra = {"--menu"}) {
    data.Write("input.txt", script.Text());
    std::vector<std::string> args = {
        "--headless",         "--frames", std::to_string(frames), "--data",
        data.Path().string(), "--input",  Path("input.txt"),      "--dump",
        Path("dump.json")};
    args.insert(args.end(), extra.begin(), extra.end());
    result = RunTandem(args);
  }
  DumpJson Dump() const { return support::ReadDump(data.Path() / "dump.json"); }
  DumpJson DumpAt(int frame) const {
    return support::ReadDump(data.Path() / ("dump." + std::to_string(frame) + ".json"));
  }
};

void ExpectHas(const std::string& text, std::initializer_list<const char*> pieces) {
  for (const char* piece : pieces) EXPECT_NE(text.find(piece), std::string::npos) << piece;
}

// True when a message, a tip or a window's label shows the text.
bool Shows(const DumpJson& dump, const std::string& text) {
  for (const char* list : {"messages", "tips"}) {
    for (const DumpJson& m : dump[list]) {
      if (m["text"] == text) return true;
    }
  }
  for (const DumpJson& window : dump["gui"]["windows"]) {
    for (const DumpJson& label : window["labels"]) {
      if (label["text"] == text) return true;
    }
  }
  return false;
}

bool HasWindow(const DumpJson& dump, const std::string& title) {
  for (const DumpJson& window : dump["gui"]["windows"]) {
    if (window["title"] == title) return true;
  }
  return false;
}

// The bodies whose type begins with the text.
int EntitiesOfType(const DumpJson& dump, const std::string& prefix) {
  int count = 0;
  for (const DumpJson& entity : dump["world"]["entities"]) {
    count += entity["type"].get<std::string>().rfind(prefix, 0) == 0;
  }
  return count;
}

bool Playing(const DumpJson& dump) { return dump["players"][0]["entity"] != 0; }

Script OpenEditor() {
  Script script;
  return script.Click(450, 99, true);
}

TEST(EditorHeadless, ALevelBuiltByScriptedInputIsSavedCanonicallyLoadsAndPlays) {
  Script script = OpenEditor();
  script.Tile(kGround).Click(50, 250);
  script.Tile(kPlayer).Click(100, 150);
  script.Tile(kPlayer2).Click(250, 150);
  script.Tile(kBox).Drag(350, 100, 400, 200);
  script.Tile(kLight).Click(375, 150);
  script.Tile(kPortals).Click(500, 50);
  script.Tile(kRegion).Drag(150, 50, 250, 100);
  script.Tile(kTriggers).Wait(16);
  for (const char* line :
       {"NewTrigger", "Event(levelstart())", "Action(createtip(built,500,255,0,0))"}) {
    script.Type(line).Click(250, 340);
  }
  // "apply": the checker's warning about the region no trigger watches is acknowledged with "ok";
  // then close the window.
  script.Click(400, 340, true).Answer(1).Click(611, 69, true);
  script.Tile(kSave).Wait(16);  // a new level offers no file name
  // The name of a shipped level, and one that climbs out of the player's folder, are refused.
  script.Type("world_1").Click(190, 255);
  for (int k = 0; k < 7; ++k) script.Tap(kKeyBackspace);
  script.Type("..").Click(190, 255);
  for (int k = 0; k < 2; ++k) script.Tap(kKeyBackspace);
  script.Type("edited").Click(190, 255);

  EditorRun run;
  run.Play(script, script.Frame() + 5);
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  ASSERT_TRUE(std::filesystem::exists(run.Path("levels/mine/edited.lvl"))) << run.result.output;
  const std::string level = run.data.Read("levels/mine/edited.lvl");
  const DumpJson saved = run.Dump();
  for (const char* said :
       {"world_1 is a level of the game; choose another name", "a level name cannot hold \"..\"",
        "level saved : levels\\mine\\edited.lvl"}) {
    EXPECT_TRUE(Shows(saved, said)) << said;
  }
  EXPECT_FALSE(std::filesystem::exists(run.Path("levels/mine/world_1.lvl")));
  ExpectHas(level,
            {"Entity(1.000000,3.000000,2,player)\r\n", "Entity(1.000000,3.000000,3,player2)\r\n",
             "Entity(1.000000,1.000000,4,box)\r\n", "Particle(350,100,350,100,",
             "Particle(400,200,400,200,", "HalfSpace(50,250,1.000000,0.000000,grass)\r\n",
             "Light(100,100,300,4)\r\n", "Portal(500,50,500,200,1,0)\r\n",
             "Portal(800,50,800,200,2,1)\r\n", "Region(150,50,250,100,1,)\r\n",
             "--TRIGGERS--\r\n\r\nNewTrigger\r\nEvent(levelstart())\r\n"
             "Action(createtip(built,500,255,0,0))\r\n\r\n--CAMERA--\r\nCam(0,0,0.000000)\r\n"});

  // Loaded and written back by the game, the file comes out byte for byte the same.
  support::RunResult again =
      RunTandem({"--save-level", "levels\\mine\\edited.lvl", "levels\\again.lvl", "--data",
                 run.data.Path().string()});
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(run.data.Read("levels/again.lvl"), level);

  // The level checker finds no error in it (the region no trigger watches is only a warning).
  support::RunResult check = RunTandem(
      {"--data", run.data.Path().string(), "--check-level", "levels\\mine\\edited.lvl"});
  EXPECT_LT(check.exitCode, 2) << check.output;
  EXPECT_EQ(check.output.find("error:"), std::string::npos) << check.output;

  // And it plays: both players are found, and the trigger shows its tip.
  EditorRun play;
  play.data.Write("levels/edited.lvl", level);
  play.Play(Script(), 20, {"--level", "levels\\edited.lvl"});
  ASSERT_EQ(play.result.exitCode, 0) << play.result.output;
  const DumpJson played = play.Dump();
  EXPECT_EQ(played["startFailure"], "");
  EXPECT_TRUE(Shows(played, "built"));
  EXPECT_EQ(played["runEnd"]["reason"], "frame limit");
  EXPECT_TRUE(Playing(played));
}

TEST(EditorHeadless, EditedObjectsAreSavedAndTestPlayReturnsToTheEditor) {
  Script script = OpenEditor();
  script.Tile(kGround).Click(50, 250);
  script.Tile(kPlayer).Click(100, 150);
  script.Tile(kPlayer2).Click(200, 150);
  script.Tile(kBox).Click(300, 100);  // (300, 100)-(350, 150)
  script.Tile(kLight).Click(325, 125);
  script.Tile(kBox).Click(450, 100);
  script.Tile(kSelect).Drag(325, 125, 375, 75);  // by (50, -50)
  script.Tap(19);                                // R turns it 15 degrees
  script.Tile(kProperties).Wait(16).Click(275, 140, true);  // ">": the next type, "box2"
  script.Drag(180, 180, 100, 180);                          // the mass bar to its left end
  script.Tile(kDelete).Click(475, 125);
  script.Tile(kTest);
  const int play = script.Frame() + 10;
  script.Wait(30).Tap(kKeyEscape);  // Escape leaves the play
  script.Tile(kSave).Wait(16).Type("mylevel").Click(190, 255);

  EditorRun run;
  run.Play(script, script.Frame() + 5, {"--menu", "--dump-at", std::to_string(play)});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  const DumpJson during = run.DumpAt(play);
  EXPECT_TRUE(Playing(during)) << "not playing";
  // The test play is drawn as the game draws the level: no grid, marks or toolbar.
  EXPECT_EQ(during["editor"]["open"], 0);
  const DumpJson after = run.Dump();
  EXPECT_EQ(after["editor"]["open"], 1);
  EXPECT_FALSE(Playing(after));

  const std::string level = run.data.Read("levels/mine/mylevel.lvl");
  // The box turned 15 degrees about its centre (375, 75): its first corner (350, 50) went to
  // (357.3, 44.4).
  ExpectHas(level, {"Entity(0.000000,1.000000,4,box2)\r\n", "Particle(357,44,357,44,",
                    "Light(100,100,300,4)\r\n"});
  // The second box went with all its particles and constraints.
  EXPECT_EQ(level.find("Entity(1.000000,1.000000,5,"), std::string::npos) << level;
  EXPECT_EQ(level.find(",5,0)\r\n"), std::string::npos) << level;
}

std::string FramesList(std::initializer_list<int> frames) {
  std::string list;
  for (int frame : frames) list += (list.empty() ? "" : ",") + std::to_string(frame);
  return list;
}

TEST(EditorHeadless, LeavingWithUnsavedChangesAsksAndTheLevelIsThereOnReturn) {
  Script script = OpenEditor();
  script.Tile(kPlayer).Click(100, 150);
  script.Tile(kPlayer2).Click(250, 150);
  script.Wait(16).Tap(kKeyEscape);
  const int asked = script.Frame() + 2;
  script.Wait(4).Answer(3);  // "stay"
  const int stayed = script.Frame();
  script.Tap(kKeyEscape).Wait(4).Answer(2);  // "leave": the menu comes back
  script.Wait(30).Click(450, 99, true);   // and the editor once more

  EditorRun run;
  run.Play(script, script.Frame() + 5, {"--menu", "--dump-at", FramesList({asked, stayed})});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  const DumpJson editorAsked = run.DumpAt(asked)["editor"];
  EXPECT_EQ(editorAsked["open"], 1);
  EXPECT_EQ(editorAsked["fileName"], "");
  EXPECT_EQ(editorAsked["unsaved"], 1);
  EXPECT_EQ(editorAsked["question"], 4);
  const DumpJson editorStayed = run.DumpAt(stayed)["editor"];
  EXPECT_EQ(editorStayed["open"], 1);
  EXPECT_EQ(editorStayed["question"], 0);
  // Back in the editor: both players are there, still unsaved, and the working copy holds them.
  const DumpJson back = run.Dump();
  EXPECT_EQ(back["editor"]["open"], 1);
  EXPECT_EQ(back["editor"]["fileName"], "");
  EXPECT_EQ(back["editor"]["unsaved"], 1);
  EXPECT_EQ(EntitiesOfType(back, "player"), 2);  // "player" and "player2"
  EXPECT_EQ(EntitiesOfType(back, "player2"), 1);
  ExpectHas(run.data.Read("editor_work.tmp"), {",player)\r\n", ",player2)\r\n"});
}

TEST(EditorHeadless, CtrlZUndoesAndCtrlYOrCtrlShiftZRedoes) {
  Script script = OpenEditor();
  script.Tile(kBox).Click(100, 100).Click(200, 100, true).Click(300, 100, true);
  script.Chord({kKeyLeftCtrl}, kKeyZ);
  const int two = script.Frame();
  script.Chord({kKeyLeftCtrl}, kKeyZ).Chord({kKeyLeftCtrl}, kKeyZ);
  const int none = script.Frame();
  script.Chord({kKeyLeftCtrl}, kKeyY);
  const int one = script.Frame();
  script.Chord({kKeyLeftCtrl, kKeyLeftShift}, kKeyZ).Tile(kUndo);
  const int tiles = script.Frame();

  EditorRun run;
  run.Play(script, script.Frame() + 3, {"--menu", "--dump-at", FramesList({two, none, one, tiles})});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  const auto boxes = [&run](int frame) { return EntitiesOfType(run.DumpAt(frame), "box"); };
  EXPECT_EQ(boxes(two), 2);
  EXPECT_EQ(boxes(none), 0);
  EXPECT_EQ(boxes(one), 1);
  EXPECT_EQ(boxes(tiles), 1) << "Ctrl+Shift+Z redid one, the undo tile took it back";
}

TEST(EditorHeadless, ApplyShowsALineTheGameWouldLoseAndKeepsItUntilTheAuthorInsists) {
  Script script = OpenEditor();
  script.Tile(kTriggers).Wait(16);
  for (const char* line :
       {"NewTrigger", "Event(levelstart())", "Action(createtip(Light up,500,255,0,0))"}) {
    script.Type(line).Click(250, 340);
  }
  script.Click(400, 340, true);  // "apply"
  const int asked = script.Frame() + 2;
  script.Answer(2);  // "cancel"
  const int kept = script.Frame() + 2;
  script.Click(400, 340, true).Answer(1);  // "apply" again, then "apply anyway"

  EditorRun run;
  run.Play(script, script.Frame() + 5, {"--menu", "--dump-at", FramesList({asked, kept})});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  EXPECT_EQ(run.DumpAt(asked)["editor"]["question"], 3);
  EXPECT_EQ(run.DumpAt(kept)["editor"]["question"], 0);
  EXPECT_EQ(run.DumpAt(kept)["editor"]["triggerLines"], 3);
  // Applied all the same: the reader took the line for a Light line, so the trigger has no action.
  EXPECT_EQ(run.Dump()["editor"]["triggerLines"], 2);
}

TEST(EditorHeadless, NothingOfATestPlayStaysInTheEditorOrTheMenu) {
  // The working copy of an earlier session: a level whose trigger brings snow, a grey sky, a
  // message and an info window.
  EditorRun run;
  run.data.Write("editor_work.ini", "EditorFile()\r\nUnsaved(1)\r\n");
  run.data.Write("editor_work.tmp",
                 "Entity(1.000000,3.000000,2,player)\r\nEntity(1.000000,3.000000,3,player2)\r\n"
                 "Particle(100,100,100,100,0.000000,1.000000,1,2,0)\r\n"
                 "Particle(150,100,150,100,0.000000,1.000000,2,2,0)\r\n"
                 "Particle(150,150,150,150,0.000000,1.000000,3,2,0)\r\n"
                 "Particle(100,150,100,150,0.000000,1.000000,4,2,0)\r\n"
                 "Particle(300,100,300,100,0.000000,1.000000,5,3,0)\r\n"
                 "Particle(350,100,350,100,0.000000,1.000000,6,3,0)\r\n"
                 "Particle(350,150,350,150,0.000000,1.000000,7,3,0)\r\n"
                 "Particle(300,150,300,150,0.000000,1.000000,8,3,0)\r\n"
                 "Constraint(4,3,0.010000,50.000000,1,2)\r\n"
                 "Constraint(3,2,0.010000,50.000000,2,2)\r\n"
                 "Constraint(2,1,0.010000,50.000000,3,2)\r\n"
                 "Constraint(1,4,0.010000,50.000000,4,2)\r\n"
                 "Constraint(2,4,0.010000,70.710678,5,1)\r\n"
                 "Constraint(3,1,0.010000,70.710678,6,1)\r\n"
                 "Constraint(8,7,0.010000,50.000000,7,3)\r\n"
                 "Constraint(7,6,0.010000,50.000000,8,3)\r\n"
                 "Constraint(6,5,0.010000,50.000000,9,3)\r\n"
                 "Constraint(5,8,0.010000,50.000000,10,3)\r\n"
                 "Constraint(6,8,0.010000,70.710678,11,1)\r\n"
                 "Constraint(7,5,0.010000,70.710678,12,1)\r\n"
                 "HalfSpace(0,300,1.000000,0.000000,grass)\r\n"
                 "NewTrigger\r\nEvent(levelstart())\r\nAction(weather(snow))\r\n"
                 "Action(weatherbg(90,90,90))\r\n"
                 "Action(createcommandcallback(from the play,5000,255,255,255))\r\n"
                 "Action(createinfowindow(played))\r\n"
                 "Cam(0,0,0.000000)\r\n");
  Script script = OpenEditor();
  script.Tile(kProperties);  // "select something first": a message of the editor, which stays
  script.Tile(kTest);
  const int playing = script.Frame() + 60;
  script.Wait(80).Tap(kKeyEscape);
  const int back = script.Frame() + 3;
  script.Wait(6).Tap(kKeyEscape).Wait(4).Answer(2);  // leave (the working copy was never saved)
  const int menu = script.Frame() + 10;

  run.Play(script, menu + 1, {"--menu", "--dump-at", FramesList({playing, back})});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  const DumpJson during = run.DumpAt(playing);
  EXPECT_EQ(during["weatherName"], "snow");
  EXPECT_TRUE(Shows(during, "from the play"));
  EXPECT_TRUE(HasWindow(during, "played"));
  const DumpJson afterPlay = run.DumpAt(back);
  const DumpJson inMenu = run.Dump();
  for (const DumpJson* after : {&afterPlay, &inMenu}) {
    EXPECT_EQ((*after)["weatherName"], "rain");
    EXPECT_TRUE(Shows(*after, "select something first"));
    EXPECT_FALSE(Shows(*after, "from the play"));
    EXPECT_FALSE(HasWindow(*after, "played"));
    EXPECT_NE((*after)["weatherTemplate"]["name"], "snow");
    for (const DumpJson& particle : (*after)["weatherParticles"]["list"]) {
      EXPECT_NE(particle["name"], "snow");
    }
  }
  EXPECT_EQ(afterPlay["editor"]["open"], 1);
  EXPECT_EQ(afterPlay["weatherParticles"]["count"], 0);
  EXPECT_EQ(inMenu["editor"]["open"], 0);
}

}  // namespace
}  // namespace tandem

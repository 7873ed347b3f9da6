/*
 * Tests the level checker by feeding it level text and comparing the problems it returns by file,
 * line, severity and message. Nearly everything starts from one small level without problems, to
 * which a test adds, or from which it removes, a few lines, so a reported problem can only come
 * from that change. The text is written to a temporary folder and read back through the game's
 * file layer. Further tests hold the checker's words against the script engine, run it over the
 * levels on disk and the documented one, and check the exit codes of the real program.
 */
#include "checker/level_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <set>
#include <sstream>

#include "level/level_test_support.h"
#include "render/image_registry.h"
#include "script/script_fixture.h"
#include "script/trigger_evaluation.h"
#include "script/trigger_vocabulary.h"
#include "shell/start_play.h"
#include "support/build_paths.h"
#include "support/headless_run.h"
#include "support/temp_dir.h"

namespace tandem {
namespace {

using testing::PlayerBoxLines;

// Reads both line endings: "a\r\nb\n" gives "a" and "b". Blank lines in the middle are kept, a
// final line break adds no empty line, and empty text gives no lines at all.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // The empty check has to come first, because back() on an empty string is undefined.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The reverse of SplitLines, with CR LF after every line including the last, so element k of the
// vector is line k + 1 of the file.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A small level that is clean: both players, a box, a floor, a watched region, two portals and
// triggers that use all of them.
std::vector<std::string> CleanLevel() {
  std::vector<std::string> lines = {"HalfSpace(0,900,1.000000,0.000000,grass)"};
  // The entity ids are 2, 3 and 4, and the particle ids start at 1, 5 and 9. The seeded faults
  // lean on these: they reuse entity 2 and particle 1 as duplicates, attach things to entity 4 and
  // take 77 or 99 as ids that do not exist.
  for (const std::string& part :
       {PlayerBoxLines("player", 2, 1, 100, 800), PlayerBoxLines("player2", 3, 5, 200, 800),
        PlayerBoxLines("box", 4, 9, 300, 800)}) {
    for (const std::string& line : SplitLines(part)) lines.push_back(line);
  }
  // Each record is here to keep another one quiet. Region 1 is watched by the second trigger,
  // newvar makes the variable that varvalue reads, and portal 1 is linked to portal 2 by an
  // action, because naming a portal that comes later in the file draws a warning. Cam stays last,
  // so inserting at end() - 1 puts a line after the triggers and before the camera.
  for (const char* line :
       {"Region(500,0,600,900,1,)", "Portal(100,700,100,890,1,0)", "Portal(300,700,300,890,2,1)",
        "NewTrigger", "Event(levelstart())", "Action(newvar(score,0))", "Action(createtimer(1))",
        "Action(connectportal(1,2))", "NewTrigger", "Event(entityentersregion(player,1))",
        "Condition(varvalue(score,0))", "Action(createtip(Well done,300,100,255,100))",
        "Cam(0,0,0.000000)"}) {
    lines.emplace_back(line);
  }
  return lines;
}

// A temporary game folder with the checker's context around it. One fixture can check several
// texts in turn; with the default path each check writes to the same level file.
struct CheckFixture {
  // Has to be declared before files: members are initialised in the order of declaration, and
  // files takes its root from this folder.
  support::TempDir dir;
  FileSystem files{dir.Path()};
  ImageRegistry images;

  void Write(const std::string& gamePath, const std::string& text) {
    testing::WriteGameFile(dir, gamePath, text);
  }
  // Goes through a real file instead of handing over the text, so opening, line endings and
  // byte-order marks are covered too. Files that the level refers to must be written before this
  // call.
  std::vector<LevelProblem> Check(const std::string& text,
                                  const std::string& path = "levels\\test.lvl") {
    Write(path, text);
    return CheckLevel(LevelCheckContext{files, images}, path);
  }
};

// Text for failure messages. An empty list gets words of its own, so that a missing problem is not
// shown as a blank.
std::string Describe(const std::vector<LevelProblem>& problems) {
  std::string text;
  for (const LevelProblem& p : problems) text += FormatProblem(p);
  return text.empty() ? "(no problems)" : text;
}

// The baseline for the tests that add to this level: a problem reported here would also turn up in
// their lists and upset their counts and line checks.
TEST(LevelCheck, TheCleanLevelIsClean) {
  CheckFixture fixture;
  const auto problems = fixture.Check(JoinLines(CleanLevel()));
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

// Each case appends its lines to the clean level; the problem is found at the line given
// (1 = the first appended line) and nowhere else.
TEST(LevelCheck, FindsTheSeededFaultAtItsLine) {
  // One seeded fault and the single report it must lead to.
  struct Case {
    // Holds one or more level lines joined by "\n"; SplitLines takes them apart before they are
    // appended.
    const char* lines;
    int line;
    Severity severity;
    // Only a part of the message. It is searched for as a substring, so wording around it may
    // change without breaking the case.
    const char* message;
  } cases[] = {
      {"// a note", 1, Severity::kWarning, "ignored: the line holds no keyword"},
      {"entity(1.0,1.0,9,box)", 1, Severity::kWarning, "the keyword is written \"Entity\""},
      {"Action(createtip(Light the way,100,255,255,0))", 1, Severity::kError,
       "read as a Light line because it holds \"Light\""},
      {"Condition(eventful(1))", 1, Severity::kError, "read as an Event line"},
      {"// the camera follows", 1, Severity::kError, "read as a camera line"},
      {"--CAMERA--", 1, Severity::kWarning, "no Cam line after it"},
      {"Entity(1.0,1.0,2,box)", 1, Severity::kError, "entity id 2 is used twice (first at line 2)"},
      {"Entity(1.0,1.0,1,box)", 1, Severity::kError, "entity id 1 is the world entity's"},
      {"Entity(1.0,1.0,0,box)", 1, Severity::kError, "entity id 0 marks a free slot"},
      {"Particle(1,1,1,1,0.0,1.0,1,4,0)", 1, Severity::kError, "particle id 1 is used twice"},
      {"Particle(1,1,1,1,0.0,1.0,50,77,0)", 1, Severity::kError, "entity 77 does not exist"},
      {"Particle(1,1,1,1,0.0,1.0,50,4)", 1, Severity::kWarning,
       "Particle lines have 9 fields; this one has 8"},
      {"Constraint(1,99,1.0,10.0,0,2)", 1, Severity::kError, "particle 99 does not exist"},
      {"Constraint(1,1,1.0,10.0,0,2)", 1, Severity::kError, "joins particle 1 to itself"},
      {"Constraint(1,2,1.0,10.0,0,88)", 1, Severity::kError, "entity 88 does not exist"},
      {"Entity(1.0,1.0,9,box)", 1, Severity::kWarning, "the body has no particles"},
      {"HalfSpace(0,0,1.0,0.0,Red)", 1, Severity::kWarning, "\"Red\" is no colour name"},
      {"HalfSpace(0,0,0.0,0.0,red)", 1, Severity::kError, "the direction (0,0) makes no line"},
      {"Region(0,0,10,10,5,)", 1, Severity::kWarning, "no trigger uses region 5"},
      {"Region(0,0,10,10,5,pinkish)", 1, Severity::kWarning, "\"pinkish\" is no colour name"},
      {"Region(0,0,10,10,1,)", 1, Severity::kWarning, "region id 1 is used twice"},
      {"Light(yellow,100,100,4)", 1, Severity::kError, "\"yellow\" is no light colour"},
      {"Light(green,100,100,0)", 1, Severity::kError, "the parent id is 0"},
      {"Light(green,100,100,42)", 1, Severity::kError, "entity 42 does not exist"},
      {"Light(57,100,100,4)", 1, Severity::kWarning, "no image has the number 57"},
      {"Marker(77,0)", 1, Severity::kError, "entity 77 does not exist"},
      {"Marker(4,999)", 1, Severity::kWarning, "no image has the number 999"},
      {"Portal(0,0,0,100,1,0)", 1, Severity::kError, "portal id 1 is used twice"},
      {"Portal(0,0,0,100,3,4)\nPortal(0,0,0,100,4,3)", 1, Severity::kWarning,
       "portal 4 comes later in the file"},
      {"Portal(0,0,0,100,3,9)", 1, Severity::kError, "portal 9 does not exist"},
      {"LiquidBox(10,3.0,4,lava)", 1, Severity::kWarning, "the liquid \"lava\" is not drawn"},
      {"LiquidBox(10,3.0,55,water)", 1, Severity::kError, "entity 55 does not exist"},
      {"loadtrigger(levels\\missing.txt)", 1, Severity::kError,
       "the game shows \"levels\\missing.txtnot found\""},
      {"triggerconditiontype(AND)", 1, Severity::kError, "\"AND\" is neither \"and\" nor \"or\""},
      {"Event(levelbegin())", 1, Severity::kError, "unknown event \"levelbegin\""},
      {"Event(entityentersregion(player, 1))", 1, Severity::kError, "without blanks"},
      {"Event(entityentersregion(player,7))", 1, Severity::kError, "region 7 does not exist"},
      {"Event(entityentersregion(ghost,1))", 1, Severity::kError,
       "no entity has the type \"ghost\""},
      {"Event(timer(1,07))", 1, Severity::kError, "the game writes this number as 7"},
      {"Event(timer(3,10))", 1, Severity::kWarning, "no createtimer(3)"},
      {"Condition(varvalu(score,0))", 1, Severity::kError,
       "the game shows \"unknown condition : varvalu\""},
      {"Condition(collision(2,66))", 1, Severity::kError, "entity 66 does not exist"},
      {"Condition(entityhasbuff(2,Fire))", 1, Severity::kError, "unknown buff \"Fire\""},
      {"Action(createtips(Hi,100,1,1,1))", 1, Severity::kError, "unknown action \"createtips\""},
      {"Action(createtip(Hi,100))", 1, Severity::kError,
       "createtip takes 5 fields (text,life,red,green,blue); this one has 2"},
      {"Action(createtip(Hello, you,100,1,1,1))", 1, Severity::kError,
       "a \",\" inside a text splits it"},
      {"Action(createtip(Smile :),100,1,1,1))", 1, Severity::kError, "\",100,1,1,1))\" is lost"},
      {"Action(deletethistrigger)", 1, Severity::kError, "write deletethistrigger()"},
      {"Action(explode(42,10))", 1, Severity::kError, "entity 42 does not exist"},
      {"Action(incvar(points,1))", 1, Severity::kWarning,
       "no newvar makes the variable \"points\""},
      {"Action(connectportal(1,9))", 1, Severity::kError, "portal 9 does not exist"},
      {"Action(disablegrab(2))", 1, Severity::kError, "has to be 1 or 0"},
      {"Action(disablegrab(yes))", 1, Severity::kWarning, "\"yes\" is not a whole number"},
      {"Action(deletetrigger(5))", 1, Severity::kWarning, "no trigger has the id 5"},
      {"Action(loadworld(nowhere.lvl))", 1, Severity::kWarning, "\"nowhere.lvl\" is not in the"},
      {"Action(loadworld(..\\..\\..\\..\\etc\\passwd))", 1, Severity::kWarning,
       "leaves the game's folder: the game takes it for missing"},
      {"loadtrigger(/etc/passwd)", 1, Severity::kWarning,
       "the trigger file \"/etc/passwd\" leaves the game's folder"},
      {"Action(setentitypositiontoregion(4,3))", 1, Severity::kError, "region 3 does not exist"},
      {"Constraint(1,2,-1.000000,10.0,30,2)", 1, Severity::kWarning,
       "the stiffness -1.000000 lies outside 0..1"},
      {"Constraint(1,2,1.5,10.0,30,2)", 1, Severity::kWarning, "lies outside 0..1"},
      {"HalfSpace(0,0,1.0,nan,red)", 1, Severity::kWarning,
       "field 4 (\"nan\") is no usable number: the game reads it as 0"},
      {"WaterSpace(0,0,1.0,0.0,0.5,-INF,0.1,blue)", 1, Severity::kWarning, "field 6 (\"-INF\")"},
      {"Cam(0,0,1e999)", 1, Severity::kWarning, "field 3 (\"1e999\") is no usable number"},
      {"NewTrigger\nAction(createtip(Hi,10,1,1,1))\nAction(newvar(v,1))", 1, Severity::kWarning,
       "fires in every frame and creates something each time (createtip, newvar)"},
      {"NewTrigger\nEvent(keyboardreleased())\nAction(createinfowindow(Hi))", 1,
       Severity::kWarning, "fires in every frame"},
      {"NewTrigger\nEvent(timer(1,1))\nAction(createtimer(1))\nAction(createtimer(1))", 1,
       Severity::kWarning, "a timer's event creates timers"},
  };
  const std::vector<std::string> clean = CleanLevel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    std::vector<std::string> lines = clean;
    for (const std::string& line : SplitLines(c.lines)) lines.push_back(line);
    // A new folder for each case, so no file of one case can be found by the next.
    CheckFixture fixture;
    const auto problems = fixture.Check(JoinLines(lines));
    const int expected = static_cast<int>(clean.size()) + c.line;
    bool found = false;
    // A line may draw more than one problem, so one matching report is enough, but all of them
    // must lie on the expected line. A report elsewhere means that the seeded line has upset the
    // reading of the clean part.
    for (const LevelProblem& p : problems) {
      EXPECT_EQ(p.line, expected) << Describe(problems);
      if (p.line == expected && p.severity == c.severity &&
          p.message.find(c.message) != std::string::npos) {
        found = true;
        EXPECT_EQ(p.path, "levels\\test.lvl");
        // The report carries the offending line as it stands in the file, without its line ending.
        // Line numbers count from 1 and the vector from 0, hence the - 1.
        EXPECT_EQ(p.text, lines[static_cast<size_t>(expected) - 1]);
      }
    }
    // Also catches an empty result, for which the loop above runs no check at all.
    EXPECT_TRUE(found) << Describe(problems);
  }
}

// Triggers that end themselves, fire on one event only or create nothing are no growth; a
// byte-order mark is no fault; long trigger texts and costly counts are warned about once, at the
// first line past the count.
TEST(LevelCheck, GrowthCountsAndMarksThatAreNoFault) {
  std::vector<std::string> lines = CleanLevel();
  // Four triggers, each with a reason to stay quiet: the first deletes itself, the second waits
  // for one named key, the third has no event but only sets a variable and restarts the level, and
  // the fourth fires on a timer event and creates no timer.
  for (const char* line :
       {"NewTrigger", "Action(createtip(Hi,10,1,1,1))", "Action(deletethistrigger())",
        "NewTrigger", "Event(keyboardreleased(e))", "Action(createtip(Hi,10,1,1,1))",
        "NewTrigger", "Action(setvar(score,1))", "Action(restartlevel())", "NewTrigger",
        "Event(timer(1,5))", "Action(createtip(Hi,10,1,1,1))"}) {
    lines.emplace_back(line);
  }
  // The mark stands directly before "HalfSpace", so the first keyword must still be recognised
  // behind it.
  lines.front() = "\xEF\xBB\xBF" + lines.front();
  CheckFixture fixture;
  auto problems = fixture.Check(JoinLines(lines));
  EXPECT_TRUE(problems.empty()) << Describe(problems);

  // Starts again from the clean level, so that the two counts below are not mixed with the
  // triggers above.
  lines = CleanLevel();
  const size_t first = lines.size();
  // Makes 71 half-spaces with the floor, 7 more than the 64 that pass without a warning. The exact
  // count of two problems below shows that those 7 lead to one warning, not seven.
  for (int k = 0; k < 70; ++k) lines.push_back("HalfSpace(0," + std::to_string(k) + ",1.0,0.0,)");
  lines.push_back("NewTrigger");
  lines.push_back("Event(levelstart())");
  // The text alone has 1100 characters, which takes the line past 1024 bytes whatever stands
  // around it.
  lines.push_back("Action(createtip(" + std::string(1100, 'a') + ",10,1,1,1))");
  problems = fixture.Check(JoinLines(lines));
  ASSERT_EQ(problems.size(), 2u) << Describe(problems);
  // The clean level holds one half-space already: the 65th is the 64th added.
  EXPECT_EQ(problems[0].line, static_cast<int>(first) + 64);
  EXPECT_NE(problems[0].message.find("more than 64 half-spaces"), std::string::npos);
  // The createtip line is the last of the file: 47 + 70 + 3 = 120. The half-space warning at 47 +
  // 64 = 111 comes before it, as the problems are expected in file order.
  EXPECT_EQ(problems[1].line, static_cast<int>(lines.size()));
  EXPECT_NE(problems[1].message.find("longer than 1024 bytes"), std::string::npos);
}

// Three variations on the player bodies, each of which must give exactly one problem. The fixture
// is shared, and each check writes its own text to the level file first.
TEST(LevelCheck, PlayersThatAreMissingOrThatTheLookupRefuses) {
  std::vector<std::string> lines = CleanLevel();
  // Without player 2's body (lines 13 to 23): the level as a whole is refused.
  std::vector<std::string> without = lines;
  // Indices 12 to 22, the end being exclusive: the 11 lines of player2's body. Taking out fewer
  // would leave particles or constraints without their entity and add problems of their own.
  without.erase(without.begin() + 12, without.begin() + 23);
  CheckFixture fixture;
  auto problems = fixture.Check(JoinLines(without));
  // An ASSERT and not an EXPECT, because the lines below index into the list; with an empty list
  // they would read past its end.
  ASSERT_EQ(problems.size(), 1u) << Describe(problems);
  EXPECT_EQ(problems[0].line, 0);
  EXPECT_EQ(problems[0].severity, Severity::kError);
  EXPECT_NE(problems[0].message.find("no body of type \"player2\""), std::string::npos);
  // The same words that LoadPlayableLevel returns for this level, so the author reads in the
  // checker what the game would show.
  EXPECT_NE(problems[0].message.find("player 2 Not found !"), std::string::npos);

  // Player 1 without its two braces (lines 11 and 12): reported at its Entity line.
  std::vector<std::string> loose = lines;
  // The braces are the last two lines of player 1's body. The entity and its particles stay, so
  // the body is found by its type and fails only on its shape.
  loose.erase(loose.begin() + 10, loose.begin() + 12);
  problems = fixture.Check(JoinLines(loose));
  ASSERT_EQ(problems.size(), 1u) << Describe(problems);
  EXPECT_EQ(problems[0].line, 2);
  EXPECT_NE(problems[0].message.find("needs two braces"), std::string::npos);

  // A second player body earlier in the file is not steered.
  std::vector<std::string> twice = lines;
  // Entity 5 and particles from 20 on are free in the clean level, so no duplicate id hides the
  // point of the test.
  for (const std::string& line : SplitLines(PlayerBoxLines("player", 5, 20, 700, 800))) {
    // Each line goes in just before Cam, which keeps the body's lines in their order and the
    // camera last.
    twice.insert(twice.end() - 1, line);
  }
  problems = fixture.Check(JoinLines(twice));
  ASSERT_EQ(problems.size(), 1u) << Describe(problems);
  // The warning is at the first body, the one that is left without steering, not at the added one.
  EXPECT_EQ(problems[0].line, 2);
  EXPECT_EQ(problems[0].severity, Severity::kWarning);
  EXPECT_NE(problems[0].message.find("player steers only the last one"), std::string::npos);
}

TEST(LevelCheck, TriggerFileLinesAreReportedInTheirOwnFile) {
  CheckFixture fixture;
  // The last line is valid in a level but not in a trigger file, so this text holds two different
  // faults, an error and a warning.
  fixture.Write(
      "levels\\extra.txt",
      "NewTrigger\r\nEvent(levelstart())\r\nAction(frobnicate())\r\nRegion(0,0,1,1,3,)\r\n");
  std::vector<std::string> lines = CleanLevel();
  lines.insert(lines.end() - 1, "loadtrigger(levels\\extra.txt)");
  const auto problems = fixture.Check(JoinLines(lines));
  ASSERT_EQ(problems.size(), 2u) << Describe(problems);
  EXPECT_EQ(problems[0].path, "levels\\extra.txt");
  EXPECT_EQ(problems[0].line, 3);
  EXPECT_NE(problems[0].message.find("unknown action \"frobnicate\""), std::string::npos);
  EXPECT_EQ(problems[1].line, 4);
  EXPECT_EQ(problems[1].severity, Severity::kWarning);
  EXPECT_NE(problems[1].message.find("a trigger file holds only"), std::string::npos);
}

TEST(LevelCheck, RegionsPastTheCapacityAreErrors) {
  std::vector<std::string> lines = CleanLevel();
  const size_t first = lines.size();
  // The <= adds one region more than the capacity, and the clean level already holds one, so the
  // last line is past the limit in any case. The ids start at 100 to keep clear of region 1.
  for (size_t k = 0; k <= kMaxRegions; ++k) {
    lines.push_back("Region(0,0,10,10," + std::to_string(k + 100) + ",red)");
  }
  CheckFixture fixture;
  const auto problems = fixture.Check(JoinLines(lines));
  ASSERT_FALSE(problems.empty());
  // Only the last report is examined, since the list may hold others for the lines before it.
  const LevelProblem& last = problems.back();
  EXPECT_EQ(last.severity, Severity::kError) << Describe(problems);
  EXPECT_EQ(last.line, static_cast<int>(first + kMaxRegions + 1));
  EXPECT_NE(last.message.find("at most 1024 regions"), std::string::npos) << last.message;
}

TEST(LevelCheck, RecordsPastATablesCapacityAreErrors) {
  std::vector<std::string> lines = CleanLevel();
  const size_t first = lines.size();
  // One liquid box too many, all on entity 4, the box. The same line can be repeated because it
  // carries no id of its own.
  lines.insert(lines.end(), kMaxLiquidBoxes + 1, "LiquidBox(1,3.000000,4,water)");
  lines.emplace_back("NewTrigger");
  // One event more than a trigger can hold. The action after them keeps the trigger from being an
  // empty one.
  lines.insert(lines.end(), kMaxTriggerEvents + 1, "Event(levelstart())");
  lines.emplace_back("Action(createtip(Hi,100,255,255,255))");
  CheckFixture fixture;
  const auto problems = fixture.Check(JoinLines(lines));
  ASSERT_EQ(problems.size(), 2u) << Describe(problems);
  EXPECT_EQ(problems[0].line, static_cast<int>(first + kMaxLiquidBoxes + 1));
  EXPECT_NE(problems[0].message.find("at most 102 liquid boxes"), std::string::npos);
  EXPECT_EQ(problems[1].line,
            static_cast<int>(first + kMaxLiquidBoxes + 2 + kMaxTriggerEvents + 1));
  EXPECT_NE(problems[1].message.find("holds 10 events already"), std::string::npos);
}

// Calls CheckLevel directly, because the fixture's Check would create the file first.
TEST(LevelCheck, AFileThatCannotBeOpenedIsAnError) {
  CheckFixture fixture;
  const auto problems =
      CheckLevel(LevelCheckContext{fixture.files, fixture.images}, "levels\\none.lvl");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].severity, Severity::kError);
  EXPECT_EQ(CheckExitCode(problems), 2);
  // rfind with position 0 finds the text only at the very start. The path is followed directly by
  // the severity here, with no line number between them.
  EXPECT_EQ(FormatProblem(problems[0]).rfind("levels\\none.lvl: error: cannot be opened", 0), 0u);
}

// The checker's words and the engine's must not drift apart: every action and condition it
// accepts runs without the engine's "unknown" message, and every event the engine queues is one
// the checker knows.
TEST(LevelCheck, TheVocabularyIsTheEnginesOwn) {
  testing::ScriptFixture fixture;
  // Those that load, save or delete triggers run once each below, in an order that is safe.
  const std::set<std::string> later = {"loadworld",         "startnextworld",    "restartlevel",
                                       "savemomentanlevel", "deletethistrigger", "deletetrigger"};
  // The zeros are mere filler: what counts is that the engine recognises the name. Taking the
  // words from the checker's own table means that a word added there is tried here without a
  // change to this test.
  for (const TriggerWord& word : TriggerWords(TriggerPart::kAction)) {
    if (later.count(word.name) == 0) fixture.Act(std::string(word.name) + "(0,0,0,0,0)");
  }
  // Puts a trigger into the list, without which the check below that the list is empty would prove
  // nothing.
  fixture.MakeRunningTrigger();
  for (const char* action : {"deletetrigger(0)", "loadworld(none.lvl)", "startnextworld()",
                             "restartlevel()", "savemomentanlevel()", "deletethistrigger()"}) {
    fixture.Act(action);
  }
  EXPECT_TRUE(fixture.game.sim.triggers.list.empty());  // both delete actions ran
  // Other messages are allowed, for example about a level that is not there, so only the "unknown
  // action" text counts as a failure.
  for (const std::string& text : fixture.MessageTexts()) {
    EXPECT_EQ(text.find("unknown action"), std::string::npos) << text;
  }
  // Cleared so that the conditions can be held to a stricter rule than the actions: no message at
  // all.
  fixture.game.sim.board.messages.clear();
  fixture.MakeRunningTrigger();
  for (const TriggerWord& word : TriggerWords(TriggerPart::kCondition)) {
    fixture.Holds(std::string(word.name) + "(0,0,0,0,0,0,0,0)");
  }
  EXPECT_TRUE(fixture.MessageTexts().empty());
  // The counter-check with an invented word: the checker does not know it and the engine answers
  // with one message. Without this, an engine that never complained would pass the loops above.
  EXPECT_EQ(FindTriggerWord(TriggerPart::kAction, "frobnicate"), nullptr);
  fixture.Act("frobnicate()");
  EXPECT_EQ(fixture.MessageTexts().size(), 1u);

  // A timer has to exist for a timer event to be queued.
  fixture.Act("createtimer(4)");
  fixture.game.sim.script.levelFrame = 1;
  GenerateEvents(ScriptOf(fixture.game));
  std::set<std::string> queued;
  for (const std::string& event : fixture.game.sim.script.eventQueue) {
    // Keeps the name before the bracket, so "timer(4,1)" becomes "timer". The set folds events
    // that differ only in their arguments.
    queued.insert(event.substr(0, event.find('(')));
  }
  // The exact set, so a new kind of event queued in this situation fails here until the test, and
  // with it the checker's table, is looked at.
  EXPECT_EQ(queued,
            (std::set<std::string>{"keyboardreleased", "levelstart", "leveltime", "timer"}));
  for (const std::string& name : queued) {
    EXPECT_NE(FindTriggerWord(TriggerPart::kEvent, name), nullptr) << name;
  }
}

// Every level the game ships comes out clean, and so does every test fixture but the one
// without player 2, which shows exactly that fault.
TEST(LevelCheck, ShippedLevelsAreClean) {
  const std::filesystem::path source = support::SourceDir();
  const ImageRegistry images;
  int levels = 0;
  // Each folder is a game root of its own, with paths inside it starting at "levels", as the game
  // sees them.
  for (const std::filesystem::path& data : {source / "data", source / "tests" / "data"}) {
    const FileSystem files(data);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "levels")) {
      if (entry.path().extension() != ".lvl") continue;
      ++levels;
      std::string gamePath = std::filesystem::relative(entry.path(), data).generic_string();
      // Game paths are written with backslashes, while generic_string gives forward slashes on
      // every platform.
      for (char& c : gamePath) {
        if (c == '/') c = '\\';
      }
      const auto problems = CheckLevel(LevelCheckContext{files, images}, gamePath);
      if (entry.path().filename() == "noplayer2.lvl") {
        ASSERT_EQ(problems.size(), 1u) << Describe(problems);
        EXPECT_NE(problems[0].message.find("no body of type \"player2\""), std::string::npos);
      } else {
        EXPECT_TRUE(problems.empty()) << gamePath << "\n" << Describe(problems);
      }
    }
  }
  // Guards against a wrong folder: with no level found, the loops would pass without having
  // checked anything.
  EXPECT_GE(levels, 10);
}

// The level the walk-through builds, as the document shows it: clean, and it starts with both
// players.
TEST(LevelCheck, TheWalkThroughsLevelIsCleanAndPlays) {
  const std::string doc = support::ReadFile(support::SourceDir() / "docs" / "level-walkthrough.md");
  const std::string marker = "<!-- the whole level -->";
  const size_t at = doc.find(marker);
  ASSERT_NE(at, std::string::npos);
  // The first code fence after the marker opens the level. Its four characters, the line break
  // included, are skipped, and the text ends before the line break of the closing fence.
  const size_t open = doc.find("```\n", at);
  const size_t close = doc.find("\n```", open + 4);
  ASSERT_NE(close, std::string::npos);
  std::string level;
  // Splitting and joining again gives each line exactly one CR LF, whichever line endings the
  // document has.
  for (const std::string& line : SplitLines(doc.substr(open + 4, close - open - 4))) {
    level += line + "\r\n";
  }
  CheckFixture fixture;
  const auto problems = fixture.Check(level, "levels\\garden.lvl");
  EXPECT_TRUE(problems.empty()) << Describe(problems);

  // A second fixture with a game of its own: the checker's verdict alone does not show that the
  // level starts. The empty result below means that the file was loaded and both players were
  // bound.
  testing::LevelFixture game;
  game.WriteFile("levels\\garden.lvl", level);
  EXPECT_EQ(LoadPlayableLevel(game.game, "levels\\garden.lvl"), "");
}

// Exit codes through the real binary: 0 clean, 1 warnings only, 2 with an error.
TEST(LevelCheck, ExitCodesThroughTheBinary) {
  // All files lie in one folder and the program is started once per case. The missing level is
  // left out on purpose.
  support::TempDir dir;
  std::vector<std::string> warned = CleanLevel();
  warned.emplace_back("// a note");
  std::vector<std::string> broken = CleanLevel();
  broken.emplace_back("Action(frobnicate())");
  testing::WriteGameFile(dir, "levels\\clean.lvl", JoinLines(CleanLevel()));
  testing::WriteGameFile(dir, "levels\\warned.lvl", JoinLines(warned));
  testing::WriteGameFile(dir, "levels\\broken.lvl", JoinLines(broken));
  struct Case {
    const char* path;
    int code;
    const char* output;
  } cases[] = {
      {"levels\\clean.lvl", 0, "levels\\clean.lvl: 0 errors, 0 warnings"},
      {"levels\\warned.lvl", 1, "levels\\warned.lvl:48: warning: ignored"},
      {"levels\\broken.lvl", 2, "levels\\broken.lvl:48: error: unknown action \"frobnicate\""},
      {"levels\\none.lvl", 2, "levels\\none.lvl: error: cannot be opened"},
  };
  // The outputs above contain the literal 48, the line just after the clean level. When that level
  // changes its length, this stops the test with a clear reason before the cases fail one by one.
  ASSERT_EQ(CleanLevel().size(), 47u);
  for (const Case& c : cases) {
    const auto run = support::RunTandem({"--data", dir.Path().string(), "--check-level", c.path});
    EXPECT_EQ(run.exitCode, c.code) << run.output;
    // Looks for a part of the output only, as the program may print more around it.
    EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace tandem

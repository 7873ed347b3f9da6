#include "level/level_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "level/level_test_support.h"
#include "level/player_lookup.h"
#include "physics/construction.h"
#include "shell/contexts.h"
#include "support/build_paths.h"

namespace tandem {
namespace {

using testing::LevelFixture;

class LevelWriter : public ::testing::Test, public LevelFixture {};

TEST_F(LevelWriter, WritesEverySectionInTheCanonicalLayout) {
  ASSERT_TRUE(LoadText(
      "Cam(-320,-256,0.25)\n"
      "Entity(1.0,0.5,2,box)\n"
      "Entity(0,-0.1,3,)\n"
      "Particle(10,20,11,21,0.0,1.0,1,2,7)\n"
      "Particle(60,20,60,20,0.5,-1.0,2,2,0)\n"
      "Particle(0,0,0,0,0,0,3,1,0)\n"
      "Constraint(1,2,1.0,50.0,9,2)\n"
      "HalfSpace(0,900,1.0,0.0,grass)\n"
      "WaterSpace(100,300,1.0,0.0,0.5,0.0,-0.1,water)\n"
      "LiquidBox(35,3,2,poison)\n"
      "Light(blue,100,300,2)\n"
      "Marker(2,0)\n"
      "Portal(0,0,0,100,7,8)\nPortal(500,0,500,100,8,7)\n"
      "Region(300,400,100,50,12,red)\n"
      "NewTrigger\ntriggerconditiontype(and)\nEvent(levelstart())\n"
      "Condition(varvalue(doors,2))\nAction(setvar(score,5))\nAction(deletethistrigger())\n"
      "NewTrigger\nEvent(leveltime(100))\n"));
  const std::string expected =
      "\r\nENTITY(e\\m,e\\f,e\\id,e\\type)\r\n"
      "Entity(1.000000,0.500000,2,box)\r\n"
      "Entity(0.000000,-0.100000,3,)\r\n"
      "\r\nPARTICLE(p\\p\\x,p\\p\\y,p\\oldp\\x.p\\oldp\\y,p\\a\\x,p\\a\\y,p\\id,p\\parent\\id,"
      "p\\type)\r\n"
      "Particle(10,20,11,21,0.000000,1.000000,1,2,7)\r\n"
      "Particle(60,20,60,20,0.500000,-1.000000,2,2,0)\r\n"
      "Particle(0,0,0,0,0.000000,0.000000,3,1,0)\r\n"
      "\r\nCONSTRAINT(c\\p1\\id,c\\p2\\id,c\\e,c\\length,c\\id,c\\parent\\id)\r\n"
      "Constraint(1,2,1.000000,50.000000,9,2)\r\n"
      "\r\nHALFSPACE(h\\p\\x,h\\p\\y,h\\v\\x,h\\v\\y,type.s)\r\n"
      "HalfSpace(0,900,1.000000,0.000000,grass)\r\n"
      "\r\nWATERSPACE(w\\p\\x,w\\p\\y,w\\v\\x,w\\v\\y,w\\a\\x,w\\a\\y,w\\xf.f,type.s)\r\n"
      "WaterSpace(100,300,1.000000,0.000000,0.500000,0.000000,-0.100000,water)\r\n"
      "LiquidBox(35,3.000000,2,poison)\r\n"
      "\r\nLIGHTS(l\\image,l\\rad,l\\range,l\\parent\\id)\r\n"
      "Light(102,100,300,2)\r\n"
      "\r\nMARKER(entity\\id,image)\r\n"
      "Marker(2,67)\r\n"
      "\r\nPORTALS(x1,y1,x2,y2,id,connectedportalid)\r\n"
      "Portal(0,0,0,100,7,0)\r\n"
      "Portal(500,0,500,100,8,7)\r\n"
      "\r\n--REGIONS(minx,miny,maxx,maxy,id,type)--\r\n"
      "Region(100,50,300,400,12,red)\r\n"
      "\r\n--TRIGGERS--\r\n"
      "\r\nNewTrigger\r\ntriggerconditiontype(and)\r\nEvent(levelstart())\r\n"
      "Condition(varvalue(doors,2))\r\nAction(setvar(score,5))\r\nAction(deletethistrigger())\r\n"
      "\r\nNewTrigger\r\nEvent(leveltime(100))\r\n"
      "\r\n--CAMERA--\r\n"
      "Cam(-320,-256,0.250000)\r\n";
  EXPECT_EQ(LevelText(LevelSourceOf(game)), expected);
}

TEST_F(LevelWriter, RoundsPositionsHalfToEvenAndWritesReals32Bit) {
  ASSERT_TRUE(LoadText("Particle(0,0,0,0,0,0,1,1,0)\n"));
  Particle& p = game.sim.world.particles[1];
  p.p = {2.5, 3.5};
  p.oldp = {-2.5, -0.4};
  p.a = {0.1, -1e-7};
  game.sim.camera.cameraPos = {1e12, -7.5};
  game.sim.camera.zoom = 1e300;
  const std::string text = LevelText(LevelSourceOf(game));
  EXPECT_NE(text.find("Particle(2,4,-2,0,0.100000,-0.000000,1,1,0)\r\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("Cam(1000000000000,-8,340282346638528859811704183484516925440.000000)\r\n"),
            std::string::npos)
      << text;
}

TEST_F(LevelWriter, EmptyLiquidBoxWritesNoStaleType) {
  ASSERT_TRUE(LoadText("Entity(1,1,2,box)\nLiquidBox(5,3,2,poison)\n"));
  ASSERT_TRUE(LoadText("Entity(1,1,2,box)\nLiquidBox(0,3,2,water)\n"));
  EXPECT_NE(LevelText(LevelSourceOf(game)).find("LiquidBox(0,3.000000,2,)\r\n"), std::string::npos);
}

TEST_F(LevelWriter, SavedFileLoadsToTheSameText) {
  // Fields a line does not give come from earlier lines; saving writes them out in full.
  ASSERT_TRUE(LoadText(
      "Entity(1,1,2,box,extra,field)\nParticle(1,2,3,4,0,1,5,2,3)\nParticle(9,9,9,9,0,1,6,2)\n"
      "Region(0,0,1,1)\nHalfSpace(5,5,1,0)\nNewTrigger\nAction(deletethistrigger)\n"
      "loadtrigger(missing.txt)\n--CAMERA--\n"));
  ASSERT_TRUE(SaveLevel(game, "levels\\saved.lvl"));
  const std::string first = dir.Read("levels/saved.lvl");
  EXPECT_EQ(first, LevelText(LevelSourceOf(game)));
  ASSERT_TRUE(LoadLevel(game, "levels\\saved.lvl"));
  ASSERT_TRUE(SaveLevel(game, "levels\\again.lvl"));
  EXPECT_EQ(dir.Read("levels/again.lvl"), first);
}

// Texts that reach the tables through a field taken over from an earlier line, a field that was
// not the line's last, or a trigger file can hold what their own line cannot: a ")" ends the last
// field, and a keyword makes the line another kind. The saved line keeps what it can carry and
// never turns into another record; the saved file loads to the same tables.
TEST_F(LevelWriter, TextsALineCannotCarryAreNotWrittenAsOtherRecords) {
  WriteFile("t.txt",
            "NewTrigger\ntriggerconditiontype(or)x,y)\nEvent(levelstart())\n"
            "Action(createtip(Light the torch,10,1,2,3))\nAction(setvar(a,1))\n");
  const struct {
    const char* level;
    const char* line;  // the line the save holds
  } cases[] = {
      {"Entity(1,1,2,a)b,c)\n", "Entity(1.000000,1.000000,2,a)\r\n"},
      {"Entity(1,1,2,a,Particle)\nHalfSpace(0,9,1,0)\n", "HalfSpace(0,9,1.000000,0.000000,)\r\n"},
      {"Region(0,0,1,1,5,x)y,z)\n", "Region(0,0,1,1,5,x)\r\n"},
      {"Entity(1,1,2,a,b,c,d,HalfSpace)\nWaterSpace(0,9,1,0,1,0,0)\n",
       "WaterSpace(0,9,1.000000,0.000000,1.000000,0.000000,0.000000,)\r\n"},
      {"Entity(1,1,2,Region)\nLiquidBox(3,2,2)\n", "LiquidBox(3,2.000000,2,Region)\r\n"},
      {"loadtrigger(t.txt)\n",
       "NewTrigger\r\ntriggerconditiontype()\r\nEvent(levelstart())\r\nAction(setvar(a,1))\r\n"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(LoadText(c.level)) << c.level;
    const std::string saved = LevelText(LevelSourceOf(game));
    EXPECT_NE(saved.find(c.line), std::string::npos) << c.level << "\n" << saved;
    EXPECT_EQ(saved.find("Light("), std::string::npos) << c.level;
    ASSERT_TRUE(LoadText(saved));
    EXPECT_EQ(LevelText(LevelSourceOf(game)), saved) << c.level;
  }
}

TEST_F(LevelWriter, SaveFailsWhenTheFileCannotBeWritten) {
  ASSERT_TRUE(LoadText("Entity(1,1,2,box)\n"));
  EXPECT_EQ(SaveLevel(game, "nodir\\deeper\\level.lvl").error, WriteError::kCannotCreate);
  EXPECT_EQ(SaveLevel(game, "..\\outside.lvl").error, WriteError::kOutside);
}

// A level that takes its long type from an earlier line loads from a small file, but written out
// in full it would be larger than the reader takes: the save is refused and the old file stays,
// so the level still loads.
TEST_F(LevelWriter, ASaveLargerThanTheReaderTakesIsRefused) {
  const std::string type(100000, 't');
  std::string level = "Entity(1,1,2," + type + ")\n";
  for (int k = 0; k < 50; ++k) level += "Entity\n";  // field 4, the type, comes from line 1
  ASSERT_LT(level.size(), kMaxTextBytes);
  ASSERT_TRUE(LoadText(level));
  ASSERT_GT(LevelText(LevelSourceOf(game)).size(), kMaxTextBytes);
  WriteFile("levels\\kept.lvl", "Entity(1,1,2,box)\r\n");
  EXPECT_EQ(SaveLevel(game, "levels\\kept.lvl").error, WriteError::kTooLarge);
  EXPECT_EQ(dir.Read("levels/kept.lvl"), "Entity(1,1,2,box)\r\n");
  EXPECT_TRUE(SaveLevelText(game.platform.Files(), std::string(kMaxTextBytes, 'x'),
                            "levels\\limit.lvl"));
  EXPECT_EQ(SaveLevelText(game.platform.Files(), std::string(kMaxTextBytes + 1, 'x'),
                          "levels\\limit.lvl").error,
            WriteError::kTooLarge);
}

// Every level we ship, and every test fixture, is in the canonical layout: loading and saving it
// gives the same bytes, and both players are found in every level but the fixture made without
// player 2.
TEST(ShippedLevels, RoundTripThroughSaveLevelAndHoldBothPlayers) {
  const std::filesystem::path source = support::SourceDir();
  int levels = 0;
  for (const std::filesystem::path& root : {source / "data", source / "tests" / "data"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "levels")) {
      if (entry.path().extension() != ".lvl") continue;
      ++levels;
      const std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string original{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};

      LevelFixture fixture;
      std::string gamePath = relative;
      for (char& c : gamePath) {
        if (c == '/') c = '\\';
      }
      ASSERT_TRUE(fixture.LoadText(original, gamePath)) << relative;
      EXPECT_EQ(LevelText(LevelSourceOf(fixture.game)), original) << relative;
      EXPECT_TRUE(fixture.platform.boxes.empty()) << relative;
      EXPECT_TRUE(fixture.game.sim.board.messages.empty()) << relative;

      EXPECT_TRUE(FindPlayer1(fixture.game.sim.world, fixture.game.sim.players[0])) << relative;
      const bool withoutPlayer2 = entry.path().filename() == "noplayer2.lvl";
      EXPECT_EQ(FindPlayer2(fixture.game.sim.world, fixture.game.sim.players[1]), !withoutPlayer2)
          << relative;
    }
  }
  EXPECT_GE(levels, 7);
}

}  // namespace
}  // namespace tandem

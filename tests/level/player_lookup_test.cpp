/*
 * Checks how the two players are bound to bodies of a loaded level, and what happens at the start
 * of play or at a restart when a file or a player is missing. Each test loads level text through
 * the fixture, runs a lookup on the game's world and compares the player record with slots in the
 * entity, constraint and spin tables. A lookup also adds to the world, one constraint for the grab
 * and one spin, so the order of lookups decides the indices expected here.
 */
#include "level/player_lookup.h"

#include <gtest/gtest.h>

#include "level/level_test_support.h"
#include "shell/contexts.h"

namespace tandem {
namespace {

using testing::LevelFixture;
using testing::PlayerBoxLines;

// Joins the test framework's base with the level fixture, so that the tests use the game, the fake
// platform and the temporary folder directly.
class PlayerLookup : public ::testing::Test, public LevelFixture {};

TEST_F(PlayerLookup, BindsTheBodyItsDiagonalsASpinAndAnInertGrab) {
  ASSERT_TRUE(LoadText("Entity(1,1,9,box)\n" + PlayerBoxLines("player", 2, 1, 100, 200) +
                       PlayerBoxLines("player2", 3, 5, 300, 200)));
  World& world = game.sim.world;
  // Slots count from 1, so the next constraint appended lands at the old count plus one. Two
  // bodies of six constraints each make 12, and player 1's grab is constraint 13.
  const int constraintsBefore = world.constraintCount;
  ASSERT_TRUE(FindPlayer1(game.sim.world, game.sim.players[0]));
  ASSERT_TRUE(FindPlayer2(game.sim.world, game.sim.players[1]));

  const Player& one = game.sim.players[0];
  // The slot follows the order of the Entity lines: the box takes slot 1 and the player slot 2.
  EXPECT_EQ(one.entity, 2);
  EXPECT_EQ(one.diagonal1, &world.constraints[5]);
  EXPECT_EQ(one.diagonal2, &world.constraints[6]);
  EXPECT_EQ(one.spinIndex, 0);
  ASSERT_NE(one.grab, nullptr);
  EXPECT_EQ(one.grab, &world.constraints[constraintsBefore + 1]);
  EXPECT_EQ(one.grab->p1, world.entities[2].P(1));
  EXPECT_EQ(one.grab->p2, world.entities[2].P(2));
  EXPECT_EQ(one.grab->e, 0.0f);
  EXPECT_EQ(one.grab->length, 50.0f);
  EXPECT_EQ(one.grab->parent, &world.WorldEntity());

  const Player& two = game.sim.players[1];
  EXPECT_EQ(two.entity, 3);
  // The last two of a body's six constraints are its diagonals, so those of the second body are 6
  // + 5 = 11 and 6 + 6 = 12.
  EXPECT_EQ(two.diagonal1, &world.constraints[11]);
  EXPECT_EQ(two.diagonal2, &world.constraints[12]);
  EXPECT_EQ(two.spinIndex, 1);
  ASSERT_EQ(world.spins.size(), 2u);
  EXPECT_EQ(world.spins.back().entity, &world.entities[3]);
  EXPECT_EQ(world.spins.back().speed, 0.0f);
}

// The diagonals are the first two world-owned constraints whose first particle is the player's:
// a link from another body to the player comes before them in the table and is passed over, one
// from the player to another body is taken.
TEST_F(PlayerLookup, DiagonalsAreChosenByTheirFirstParticle) {
  std::string player = PlayerBoxLines("player", 2, 1, 100, 200);
  const size_t constraints = player.find("Constraint(");
  // Placed ahead of the player's own six, this link becomes constraint 1 and moves them to 2
  // through 7. The braces are therefore 6 and 7, and the link appended after the player is 8.
  player.insert(constraints, "Constraint(100,1,1.000000,10.000000,0,1)\r\n");
  ASSERT_TRUE(LoadText("Entity(1,1,9,box)\nParticle(0,0,0,0,0,1,100,9,0)\n" + player +
                       "Constraint(4,100,1.000000,10.000000,0,1)\r\n"));
  World& world = game.sim.world;
  ASSERT_EQ(world.constraintCount, 8);
  ASSERT_TRUE(FindPlayer1(world, game.sim.players[0]));
  EXPECT_EQ(game.sim.players[0].diagonal1, &world.constraints[6]);  // the player's own braces
  EXPECT_EQ(game.sim.players[0].diagonal2, &world.constraints[7]);

  // Without its braces the link from the player to the box is its second diagonal.
  world.constraints[7].parent = &world.entities[2];
  // Constraint 7 now belongs to the body and is passed over, so the search goes on to 8. The grab
  // added by the first lookup is also world-owned and starts at the player, but at slot 9 it comes
  // too late to be taken.
  ASSERT_TRUE(FindPlayer1(world, game.sim.players[0]));
  EXPECT_EQ(game.sim.players[0].diagonal1, &world.constraints[6]);
  EXPECT_EQ(game.sim.players[0].diagonal2, &world.constraints[8]);
}

// The search does not stop at its first match: each matching body adds a spin, and the record
// keeps the data of the later one. That gives slot 2, spin index 1 and a first diagonal at 6 + 5 =
// 11.
TEST_F(PlayerLookup, TheLastBodyOfTheTypeWinsAndEachGetsASpin) {
  ASSERT_TRUE(LoadText(PlayerBoxLines("player", 2, 1, 100, 200) +
                       PlayerBoxLines("player", 3, 5, 300, 200)));
  ASSERT_TRUE(FindPlayer1(game.sim.world, game.sim.players[0]));
  EXPECT_EQ(game.sim.players[0].entity, 2);
  EXPECT_EQ(game.sim.players[0].spinIndex, 1);
  EXPECT_EQ(game.sim.world.spins.size(), 2u);
  EXPECT_EQ(game.sim.players[0].diagonal1, &game.sim.world.constraints[11]);
}

TEST_F(PlayerLookup, BodiesThatCannotBePlayedAreNotFound) {
  struct Case {
    const char* name;
    std::string level;
  };
  std::string unbraced = PlayerBoxLines("player", 2, 1, 100, 200);
  // Diagonals registered with the body instead of the world entity.
  for (size_t at = unbraced.find(",0,1)"); at != std::string::npos; at = unbraced.find(",0,1)")) {
    // The new text has the same length and no longer matches the search, so the loop ends once no
    // such line is left.
    unbraced.replace(at, 5, ",0,2)");
  }
  const Case cases[] = {
      {"no body", "Entity(1,1,2,box)\n"},
      {"wrong case", PlayerBoxLines("Player", 2, 1, 100, 200)},
      {"no bracing", unbraced},
      // A body with id 1 owns nothing: its particles go to the world entity.
      {"body with the world's id", "Entity(1,1,1,player)\nParticle(0,0,0,0,0,1,1,1,0)\n"
                                   "Particle(5,0,5,0,0,1,2,1,0)\nConstraint(1,2,1,5,1,1)\n"
                                   "Constraint(2,1,1,5,2,1)\n"},
  };
  for (const Case& c : cases) {
    // Loading has to succeed in each case, so that the refusal below comes from the lookup and not
    // from an unreadable level.
    ASSERT_TRUE(LoadText(c.level)) << c.name;
    EXPECT_FALSE(FindPlayer1(game.sim.world, game.sim.players[0])) << c.name;
  }
}

TEST_F(PlayerLookup, StartOfPlayReportsWhatIsMissing) {
  const std::string both =
      PlayerBoxLines("player", 2, 1, 0, 0) + PlayerBoxLines("player2", 3, 5, 90, 0);
  const std::string onlyOne = PlayerBoxLines("player", 2, 1, 0, 0);
  const std::string onlyTwo = PlayerBoxLines("player2", 3, 5, 90, 0);
  const struct {
    const std::string* level;  // nullptr: no file
    const char* failure;
  } cases[] = {{nullptr, "Map Not found !"},
               {&onlyTwo, "player 1 Not found !"},
               {&onlyOne, "player 2 Not found !"},
               {&both, ""}};
  for (const auto& c : cases) {
    const std::string path = "levels\\start.lvl";
    // Clears what the previous case wrote, so a null level means no file wherever it stands in the
    // table. Removing a file that does not exist is no error.
    std::filesystem::remove(dir.Path() / "levels" / "start.lvl");
    if (c.level != nullptr) WriteFile(path, *c.level);
    EXPECT_EQ(LoadPlayableLevel(game, path), c.failure);
  }
}

TEST_F(PlayerLookup, RestartReloadsTheLevelAndBindsThePlayers) {
  game.sim.progress.levelPath = "levels\\world_9.lvl";
  WriteFile(game.sim.progress.levelPath,
            PlayerBoxLines("player", 2, 1, 0, 0) + PlayerBoxLines("player2", 3, 5, 90, 0));
  ASSERT_TRUE(LoadLevel(game, game.sim.progress.levelPath));
  // Moved by hand, so that only a real reload can put the particle back at 0,0.
  game.sim.world.particles[1].p = {500, 500};
  RestartLevel(game);
  EXPECT_EQ(game.sim.world.particles[1].p, (Vec2{0, 0}));
  // The ids in the file are 2 and 3, but with no other body before them the players take slots 1
  // and 2.
  EXPECT_EQ(game.sim.players[0].entity, 1);
  EXPECT_EQ(game.sim.players[1].entity, 2);
  EXPECT_EQ(game.sim.world.spins.size(), 2u);
  EXPECT_TRUE(platform.boxes.empty());
}

// A missing file does not end the game: the restart returns with the loaded body still in the
// world, without a message box and without releasing the platform.
TEST_F(PlayerLookup, RestartWithoutTheFileLeavesTheLevelAlone) {
  ASSERT_TRUE(LoadText(PlayerBoxLines("player", 2, 1, 0, 0)));
  game.sim.progress.levelPath = "levels\\deleted.lvl";
  RestartLevel(game);
  EXPECT_EQ(game.sim.world.entityCount, 1);
  EXPECT_TRUE(platform.boxes.empty());
  EXPECT_FALSE(platform.released);
}

TEST_F(PlayerLookup, RestartWithoutAPlayerEndsTheGame) {
  const struct {
    std::string level;
    const char* text;
  } cases[] = {{PlayerBoxLines("player2", 3, 5, 90, 0), "no player found !"},
               {PlayerBoxLines("player", 2, 1, 0, 0), "no player2 found !"}};
  for (const auto& c : cases) {
    // The fake platform collects boxes across restarts, so without this the second case would find
    // two.
    platform.boxes.clear();
    game.sim.progress.levelPath = "levels\\broken.lvl";
    WriteFile(game.sim.progress.levelPath, c.level);
    // Unlike a missing file, a level that loads without one of the players is fatal: an error box
    // names the player and GameExit leaves the restart.
    EXPECT_THROW(RestartLevel(game), GameExit);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].title, "Error");
    EXPECT_EQ(platform.boxes[0].text, c.text);
    EXPECT_TRUE(platform.released);
  }
}

}  // namespace
}  // namespace tandem

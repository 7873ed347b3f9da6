/*
 * Evaluates trigger conditions given as text and checks when they hold. Holds tests a single
 * condition, while EvaluateConditions counts how many slots of a trigger hold. A condition that
 * cannot be met, because a variable or an entity is missing, is simply false, and only an unknown
 * name posts a message.
 */
#include <gtest/gtest.h>

#include "script/conditions.h"
#include "script/script_fixture.h"
#include "script/variables.h"

namespace tandem {
namespace {

class Conditions : public ::testing::Test, public testing::ScriptFixture {};

TEST_F(Conditions, TableOfTextConditions) {
  // The leading zero tells a comparison of text from one of numbers: as numbers, 05 and 5 would be
  // equal.
  NewVar(game.sim.script.variables, "score", "05");
  NewVar(game.sim.script.variables, "doors", "2");
  // A missing variable is not the same as an empty one, so varvalue(missing,) fails. The negated
  // buff test is true for entity 99, which does not exist and so has no buff.
  struct Case {
    const char* text;
    bool holds;
  } cases[] = {
      {"varvalue(score,5)", false},  // compared as text
      {"varvalue(score,05)", true},
      {"varvalue(Score,05)", false},  // names with case
      {"VARVALUE(doors,2)", true},   // only the name is lowered
      {"varvalue(doors,var[doors])", false},  // no substitution in conditions
      {"varvalue(missing,)", false},
      {"rectsoverlap(0,0,10,10,10,0,20,10)", false},  // a shared edge
      {"rectsoverlap(0,0,10,10,9,0,20,10)", true},
      {"rectsoverlap(0,0,10,10,0,10,10,20)", false},
      {"entityhasbuff(2,fire)", false},
      {"entitydoesnthavebuff(99,fire)", true},
      {"levelstart", false},  // no "(": no name, no message
  };
  for (const Case& c : cases) EXPECT_EQ(Holds(c.text), c.holds) << c.text;
  EXPECT_TRUE(game.sim.board.messages.empty());
}

TEST_F(Conditions, UnknownNamesAddAMessageEveryTime) {
  EXPECT_FALSE(Holds("VarValu(score,5)"));
  EXPECT_FALSE(Holds("VarValu(score,5)"));
  // There is no memory of names already reported, so a misspelt condition posts again at each
  // evaluation.
  ASSERT_EQ(game.sim.board.messages.size(), 2u);
  const Message& m = game.sim.board.messages.front();
  EXPECT_EQ(m.text, "unknown condition : varvalu");
  EXPECT_EQ(m.life, 1000);
  EXPECT_EQ(m.red, 255);
  EXPECT_EQ(m.green, 0);
}

TEST_F(Conditions, CollisionLooksForBodyContactsEitherWayRound) {
  ASSERT_TRUE(LoadText(testing::PlayerBoxLines("box", 3, 1, 100, 200) +
                       testing::PlayerBoxLines("crate", 7, 5, 300, 200)));
  World& world = game.sim.world;
  // Contacts are stored from slot 1, so slot 1 with a count of 1 is the whole list.
  Contact& contact = world.contacts[1];
  world.contactCount = 1;
  contact.kind = 0;
  // The bodies are found through the particles of the contact: the vertex belongs to one, the edge
  // to the other. The order of the ids in the condition must not matter.
  contact.vertex = &world.particles[5];  // entity 7
  contact.edge1 = &world.particles[1];   // entity 3
  contact.edge2 = &world.particles[2];
  EXPECT_TRUE(Holds("collision(3,7)"));
  EXPECT_TRUE(Holds("collision(7,3)"));
  EXPECT_TRUE(Holds("collisiontype(box,crate)"));
  EXPECT_TRUE(Holds("collisiontype(crate,box)"));
  EXPECT_FALSE(Holds("collisiontype(Box,crate)"));
  // Both sides have to match, so one body touching another does not collide with itself.
  EXPECT_FALSE(Holds("collision(3,3)"));
  EXPECT_FALSE(Holds("collision(3,8)"));
  contact.kind = 2;  // half-space contacts do not count
  EXPECT_FALSE(Holds("collision(3,7)"));
  contact.kind = 0;
  // The contact is still in its slot, and the count alone makes it invalid.
  world.contactCount = 0;  // only the contacts of this frame
  EXPECT_FALSE(Holds("collision(3,7)"));
}

TEST_F(Conditions, EvaluateConditionsCountsTheHoldingSlots) {
  NewVar(game.sim.script.variables, "a", "1");
  AddCondition(game.sim.triggers, "varvalue(a,1)");
  AddCondition(game.sim.triggers, "varvalue(a,2)");
  AddCondition(game.sim.triggers, "rectsoverlap(0,0,2,2,1,1,3,3)");
  ConditionState state{game.sim.world, game.sim.script.variables, game.sim.board,
                       game.sim.effectState, game.sim.camera.mouseWorld};
  // The first and the third hold: a is 1, and the rectangles share the area from (1, 1) to (2, 2).
  // A count, unlike a yes or no, lets the caller tell one holding condition from all of them.
  EXPECT_EQ(EvaluateConditions(state, *running), 2);
}

}  // namespace
}  // namespace tandem

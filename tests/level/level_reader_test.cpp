/*
 * Runs short level texts through LoadLevel on a fake platform and checks what they leave in the
 * world, level, trigger, camera and player state. LoadText writes the text to a temporary file and
 * loads it into the fixture's game, so a second load within one test shows what is cleared and
 * what carries over. Lines are read in order and can depend on earlier ones: a portal links to one
 * already read, and a field that a line leaves out keeps its earlier value. Entities, particles,
 * constraints, liquid boxes and trigger texts are counted from index 1, the lists from their
 * front.
 */
#include "level/level_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "level/level_test_support.h"
#include "physics/construction.h"
#include "platform/file_system.h"
#include "shell/contexts.h"

namespace tandem {
namespace {

using testing::LevelFixture;

// gtest builds a new object for each test, so the temporary directory, the platform and the game
// start fresh and nothing, counters included, leaks from one test to the next.
class LevelReader : public ::testing::Test, public LevelFixture {};

// Positions are cut, not rounded: 10.6 becomes 10. Parent id 1 is the world entity, which becomes
// the particle's parent without counting it in its own particle array. Id 5 lifts the counter to
// 6, the next id to be given out.
TEST_F(LevelReader, ParticleLineReadsIntegersAndRaisesTheIdCounter) {
  ASSERT_TRUE(LoadText("Particle(10.6,20.4,10.6,20.4,0.0,1.0,5,1,0)\r\n"));
  World& world = game.sim.world;
  ASSERT_EQ(world.particleCount, 1);
  const Particle& p = world.particles[1];
  EXPECT_EQ(p.p, (Vec2{10, 20}));
  EXPECT_EQ(p.oldp, (Vec2{10, 20}));
  EXPECT_EQ(p.a, (Vec2{0, 1}));
  EXPECT_EQ(p.id, 5);
  EXPECT_EQ(p.parent, &world.WorldEntity());
  EXPECT_EQ(world.WorldEntity().particleCount, 0);
  EXPECT_EQ(world.nextParticleId, 6);
  // A particle made while the level runs gets a fresh id.
  EXPECT_EQ(CreateParticle(world, &world.WorldEntity(), 0, 0)->id, 6);
}

// Creating an entity uses up a counter value even though the line's own id then replaces it. Id 5
// lifts the counter to 6, the second entity takes that 6 and leaves 7, and its own id 3 is too
// small to move the counter again. An empty last field gives an empty type.
TEST_F(LevelReader, EntityIdsRaiseTheCounterPastTheLargest) {
  ASSERT_TRUE(LoadText("Entity(1.0,0.5,5,box)\nEntity(0.0,0.2,3,)\n"));
  World& world = game.sim.world;
  ASSERT_EQ(world.entityCount, 2);
  EXPECT_EQ(world.entities[1].id, 5);
  EXPECT_EQ(world.entities[1].type, "box");
  EXPECT_EQ(world.entities[1].m, 1.0f);
  EXPECT_EQ(world.entities[1].f, 0.5f);
  EXPECT_EQ(world.entities[2].id, 3);
  EXPECT_EQ(world.entities[2].type, "");
  EXPECT_EQ(world.nextEntityId, 7);
}

// Ids too large for 32 bits, and the largest 32-bit id itself, must not push a counter past the
// int32_t maximum, where adding one would overflow. The small ids that follow check that a counter
// already at the top neither wraps when the next object is made nor falls back. A negative id is
// kept as written.
TEST_F(LevelReader, LargestIdsKeepEveryCounterInRange) {
  ASSERT_TRUE(LoadText(
      "Entity(1,1,99999999999,a)\nEntity(1,1,2147483647,b)\nEntity(1,1,-5,c)\n"
      "Particle(0,0,0,0,0,0,99999999999,1,0)\nParticle(0,0,0,0,0,0,7,1,0)\n"
      "Region(0,0,1,1,99999999999,)\nRegion(0,0,1,1,5,)\n"
      "Portal(0,0,1,1,99999999999,0)\nPortal(0,0,1,1,3,0)\n"));
  World& world = game.sim.world;
  const int32_t top = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(world.nextEntityId, top);
  EXPECT_EQ(world.nextParticleId, top);
  EXPECT_EQ(world.nextPortalId, top);
  EXPECT_EQ(game.sim.level.nextRegionId, top);
  EXPECT_EQ(world.entities[3].id, -5);
  EXPECT_EQ(game.sim.level.regions.back().id, 5);
  // At the limit the counter gives out the top value itself, so creation still works but ids need
  // no longer be unique there.
  ASSERT_NE(CreateEntity(world, 1, 1), nullptr);
  EXPECT_EQ(world.entities[world.entityCount].id, top);
}

// The particles lie 50 apart (30 and 40 along the axes), yet the line's 12.5 is what counts as the
// length. The other three lines make no constraint: particle 17 does not exist, 11 is joined to
// itself, and entity 9 is missing.
TEST_F(LevelReader, ConstraintLineOverwritesLengthAndIdAndChecksItsParticles) {
  ASSERT_TRUE(LoadText(
      "Entity(1,1,2,box)\n"
      "Particle(0,0,0,0,0,1,10,2,0)\nParticle(30,40,30,40,0,1,11,2,0)\n"
      "Constraint(10,11,0.5,12.5,77,2)\n"
      "Constraint(10,17,1,1,78,2)\n"
      "Constraint(11,11,1,1,79,2)\n"
      "Constraint(10,11,1,1,80,9)\n"));
  World& world = game.sim.world;
  ASSERT_EQ(world.constraintCount, 1);
  const Constraint& c = world.constraints[1];
  EXPECT_EQ(c.p1, &world.particles[1]);
  EXPECT_EQ(c.p2, &world.particles[2]);
  EXPECT_EQ(c.e, 0.5f);
  EXPECT_EQ(c.length, 12.5f);
  EXPECT_EQ(c.id, 77);
  EXPECT_EQ(world.entities[1].constraintCount, 1);
  // One box for three refused lines: an unknown particle is reported to the user, while a
  // constraint between a particle and itself or with an unknown parent is dropped silently.
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].title, "Error");
  EXPECT_EQ(platform.boxes[0].text, "particleid 17 not found.");
}

// Id 0 names no entity either; the world entity has id 1. The load itself still succeeds.
TEST_F(LevelReader, LinesNamingAMissingEntityCreateNothing) {
  ASSERT_TRUE(LoadText(
      "Particle(0,0,0,0,0,1,10,4,0)\n"
      "LiquidBox(35,3,4,poison)\n"
      "Marker(4,0)\n"
      "Light(green,10,300,4)\n"
      "Light(blue,100,300,0)\n"));
  EXPECT_EQ(game.sim.world.particleCount, 0);
  EXPECT_EQ(game.sim.world.liquidBoxCount, 0);
  EXPECT_TRUE(game.sim.level.markers.empty());
  EXPECT_TRUE(game.sim.level.lights.empty());
}

// The header has no numbers of its own: its first field reads as 0, while the second and third
// still hold the 2 and 3 of the Region line. A real Cam line after the header overwrites all
// three, so the header has to come before it in a saved level.
TEST_F(LevelReader, CameraHeaderIsReadAsACameraLineWithTheEarlierFields) {
  ASSERT_TRUE(LoadText("Region(1,2,3,4,9,red)\n--CAMERA--\n"));
  EXPECT_EQ(game.sim.camera.cameraPos, (Vec2{0, 2}));
  EXPECT_EQ(game.sim.camera.zoom, 3.0);
  ASSERT_TRUE(LoadText("Region(1,2,3,4,9,red)\n--CAMERA--\nCam(-320,-256,0.1)\n"));
  EXPECT_EQ(game.sim.camera.cameraPos, (Vec2{-320, -256}));
  // The zoom goes through a 32-bit float before it is stored as a double, so 0.1 comes back as the
  // nearest float value.
  EXPECT_EQ(game.sim.camera.zoom, 0.10000000149011612);
}

// The record keywords match in exact case, so upper-case headers such as ENTITY or LIGHTS make no
// record. A new header must also avoid the keywords that match in any case, as the camera's does
// not.
TEST_F(LevelReader, SectionHeadersAndOtherLinesAreIgnored) {
  ASSERT_TRUE(
      LoadText("\r\nENTITY(e\\m,e\\f,e\\id,e\\type)\r\n"
               "PARTICLE(p\\p\\x,p\\p\\y,p\\oldp\\x.p\\oldp\\y,p\\a\\x,p\\a\\y,p\\id,p\\parent\\id,"
               "p\\type)\r\n"
               "CONSTRAINT(c\\p1\\id,c\\p2\\id,c\\e,c\\length,c\\id,c\\parent\\id)\r\n"
               "HALFSPACE(h\\p\\x,h\\p\\y,h\\v\\x,h\\v\\y,type.s)\r\n"
               "WATERSPACE(w\\p\\x,w\\p\\y,w\\v\\x,w\\v\\y,w\\a\\x,w\\a\\y,w\\xf.f,type.s)\r\n"
               "LIGHTS(l\\image,l\\rad,l\\range,l\\parent\\id)\r\nMARKER(entity\\id,image)\r\n"
               "PORTALS(x1,y1,x2,y2,id,connectedportalid)\r\n"
               "--REGIONS(minx,miny,maxx,maxy,id,type)--\r\n--TRIGGERS--\r\n; a comment\r\n"));
  game.sim.camera.cameraPos = {5, 5};
  const World& world = game.sim.world;
  EXPECT_EQ(world.entityCount + world.particleCount + world.constraintCount, 0);
  EXPECT_TRUE(world.halfSpaces.empty() && world.waterSpaces.empty() && world.portals.empty());
  EXPECT_TRUE(game.sim.level.regions.empty() && game.sim.level.lights.empty() &&
              game.sim.level.markers.empty());
  EXPECT_TRUE(game.sim.triggers.list.empty());
}

// The first Action line holds "Light", so it is read as a light whose fourth field, 255, is the
// parent id; that is why the entity has id 255. The Condition line holds "event" inside
// "eventcount", which is looked for before "condition", so its text lands among the events. The
// last line is then the first real action and takes slot 1.
TEST_F(LevelReader, ClassificationOrderDecidesTheKindOfTriggerLines) {
  ASSERT_TRUE(LoadText(
      "Entity(1,1,255,box)\n"
      "NewTrigger\n"
      "Action(createtip(Light the torch,1000,255,255,0))\n"
      "Condition(varvalue(eventcount,1))\n"
      "Action(setvar(score,5))\n"));
  ASSERT_EQ(game.sim.level.lights.size(), 1u);
  EXPECT_EQ(game.sim.level.lights.front().parent, &game.sim.world.entities[1]);
  ASSERT_EQ(game.sim.triggers.list.size(), 1u);
  const Trigger& trigger = game.sim.triggers.list.front();
  EXPECT_EQ(trigger.events[1], "varvalue(eventcount,1)");
  EXPECT_EQ(trigger.conditions[1], "");
  EXPECT_EQ(trigger.actions[1], "setvar(score,5)");
  EXPECT_EQ(trigger.actions[2], "");
}

// The text kept for an event or action runs from after the first "(" through the first ")". So
// "timer(3,100))" loses its outer bracket and "levelstart()) tail)" its tail, while
// "deletethistrigger)" keeps the only bracket it has. The condition type is stored without a
// bracket and in the case written, and is "or" when no line sets it.
TEST_F(LevelReader, TriggerLinesBuildTheCurrentTrigger) {
  ASSERT_TRUE(LoadText(
      "Event(levelstart())\n"  // before any trigger: no effect
      "NewTrigger\n"
      "triggerconditiontype(AND)\n"
      "Event(timer(3,100))\n"
      "Action(deletethistrigger)\n"
      "event(levelstart()) tail)\n"
      "NewTrigger\n"));
  ASSERT_EQ(game.sim.triggers.list.size(), 2u);
  const Trigger& first = game.sim.triggers.list.front();
  // Trigger ids count from 0, unlike the event and action slots, which start at 1.
  EXPECT_EQ(first.id, 0);
  EXPECT_EQ(first.conditiontype, "AND");
  EXPECT_EQ(first.events[1], "timer(3,100)");
  EXPECT_EQ(first.events[2], "levelstart()");
  EXPECT_EQ(first.actions[1], "deletethistrigger)");
  EXPECT_EQ(game.sim.triggers.list.back().id, 1);
  EXPECT_EQ(game.sim.triggers.list.back().conditiontype, "or");
  EXPECT_EQ(game.sim.triggers.triggerCount, 2);
}

// The second line stops after the parent id, so the ninth field still holds the 42 of the line
// before.
TEST_F(LevelReader, ParticleLineWithEightFieldsTakesItsTypeFromAnEarlierLine) {
  ASSERT_TRUE(LoadText("Particle(0,0,0,0,0,1,1,1,42)\nParticle(5,5,5,5,0,1,2,1)\n"));
  ASSERT_EQ(game.sim.world.particleCount, 2);
  EXPECT_EQ(game.sim.world.particles[2].type, 42);
}

// Portal 7 asks for 8, which has not been read yet, and stays unconnected; it is not linked later
// when 8 arrives. Portal 8 finds 7. A two-way link therefore cannot come from two lines alone.
TEST_F(LevelReader, PortalsConnectToPortalsReadBeforeThem) {
  ASSERT_TRUE(LoadText("Portal(0,0,0,100,7,8)\nPortal(500,0,500,100,8,7)\n"));
  ASSERT_EQ(game.sim.world.portals.size(), 2u);
  const Portal& first = game.sim.world.portals.front();
  const Portal& second = game.sim.world.portals.back();
  EXPECT_EQ(first.id, 7);
  EXPECT_EQ(first.connected, nullptr);
  EXPECT_EQ(second.connected, &first);
  EXPECT_EQ(second.x1, 500.0);
  EXPECT_EQ(second.y2, 100.0);
  EXPECT_GE(game.sim.world.nextPortalId, 9);
  // Portal lines change more than the portal list: they also add nodes to the surface list.
  EXPECT_EQ(game.sim.world.surfaceNodes.size(), 18u);
}

// Marker and Portal are looked for after the lower-case keywords: a trigger line naming them stays
// a trigger line.
TEST_F(LevelReader, MarkerAndPortalLinesComeAfterTheLowerCaseKeywords) {
  ASSERT_TRUE(LoadText(
      "Entity(1,1,2,box)\n"
      "Particle(0,0,0,0,0,1,1,2,0)\n"
      "NewTrigger\n"
      "Event(timer(2,1)) Marker\n"
      "Action(createtip(Portal opens,100,1,2,3))\n"
      "Condition(varvalue(Marker,1))\n"
      "cam Portal(1,2,0.5)\n"));
  EXPECT_TRUE(game.sim.level.markers.empty());
  EXPECT_TRUE(game.sim.world.portals.empty());
  ASSERT_EQ(game.sim.triggers.list.size(), 1u);
  const Trigger& trigger = game.sim.triggers.list.front();
  EXPECT_EQ(trigger.events[1], "timer(2,1)");
  EXPECT_EQ(trigger.actions[1], "createtip(Portal opens,100,1,2,3)");
  EXPECT_EQ(trigger.conditions[1], "varvalue(Marker,1)");
  // "cam" matches in lower case and is looked for before "Portal", so the numbers move the camera.
  EXPECT_EQ(game.sim.camera.cameraPos, (Vec2{1, 2}));
}

// Unlike particle positions, which are cut, water positions are rounded: 101.5 goes up to 102 and
// 100.5 down to 100, both to the even neighbour. The surface node keeps the unrounded value, so
// the two can differ by up to half a unit. F32 is needed for values such as 300.7 that a 32-bit
// float cannot hold exactly.
TEST_F(LevelReader, WaterSpacePositionIsRoundedHalfToEvenAndTheSurfaceKeepsIt) {
  struct Case {
    const char* line;
    Vec2 water;    // rounded to integers, halves to even
    Vec2 surface;  // the 32-bit values as read
  };
  const Case cases[] = {
      {"WaterSpace(101.5,300.7,1.0,0.0,0.5,0.0,0.0,w)\n", {102, 301}, {101.5, F32(300.7)}},
      {"WaterSpace(100.5,-2.5,1.0,0.0,0.5,0.0,0.0,w)\n", {100, -2}, {100.5, -2.5}},
      {"WaterSpace(-3.6,7.2,1.0,0.0,0.5,0.0,0.0,w)\n", {-4, 7}, {F32(-3.6), F32(7.2)}},
  };
  // Each load empties the world first, so front() is the water of the current case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(LoadText(c.line));
    EXPECT_EQ(game.sim.world.waterSpaces.front().p, c.water);
    EXPECT_EQ(game.sim.world.surfaceNodes.front().pos, c.surface);
  }
}

// The fifth number is xf and the sixth and seventh are a, although the section header lists a
// first. The surface node takes its name from the type, and its direction is v turned by a
// quarter: (1,0) gives (0,1).
TEST_F(LevelReader, WaterSpaceLineMakesTheWaterAndItsSurfaceNode) {
  ASSERT_TRUE(LoadText("WaterSpace(100,300,1.0,0.0,0.5,0.0,-0.1,water)\n"));
  ASSERT_EQ(game.sim.world.waterSpaces.size(), 1u);
  const WaterSpace& water = game.sim.world.waterSpaces.front();
  EXPECT_EQ(water.p, (Vec2{100, 300}));
  EXPECT_EQ(water.v, (Vec2{1, 0}));
  EXPECT_EQ(water.xf, 0.5f);
  EXPECT_EQ(water.a, (Vec2{0, F32(-0.1)}));
  EXPECT_EQ(water.type, "water");
  ASSERT_EQ(game.sim.world.surfaceNodes.size(), 1u);
  const SurfaceNode& node = game.sim.world.surfaceNodes.front();
  EXPECT_EQ(node.name, "water");
  EXPECT_EQ(node.pos, (Vec2{100, 300}));
  EXPECT_EQ(node.dir, (Vec2{0, 1}));
}

// The count of a liquid box is rounded, 34.6 to 35. Region corners may come in either order and
// are sorted, so 300,400,100,50 gives the minimum 100,50 and the maximum 300,400. Marker image 0
// stands for a default, effectBase + 17; another number is kept as it is.
TEST_F(LevelReader, HalfSpaceRegionLiquidBoxAndMarkerLines) {
  ASSERT_TRUE(LoadText(
      "Entity(1,1,2,poisonbox)\n"
      "Particle(0,0,0,0,0,1,1,2,0)\n"
      "HalfSpace(0,900,-1.0,0.0,grass)\n"
      "LiquidBox(34.6,3,2,poison)\n"
      "Region(300,400,100,50,12,red)\n"
      "Region(0,0,10,10,3,)\n"
      "Marker(2,0)\nMarker(2,120)\n"));
  const HalfSpace& half = game.sim.world.halfSpaces.front();
  EXPECT_EQ(half.p, (Vec2{0, 900}));
  EXPECT_EQ(half.v, (Vec2{-1, 0}));
  EXPECT_EQ(half.type, "grass");

  ASSERT_EQ(game.sim.world.liquidBoxCount, 1);
  const LiquidBox& box = game.sim.world.liquidBoxes[1];
  EXPECT_EQ(box.count, 35);
  EXPECT_EQ(box.radius, 3.0);
  EXPECT_EQ(box.container, &game.sim.world.entities[1]);
  EXPECT_EQ(box.particles[1].type, "poison");

  ASSERT_EQ(game.sim.level.regions.size(), 2u);
  const Region& region = game.sim.level.regions.front();
  EXPECT_EQ(region.minx, 100);
  EXPECT_EQ(region.miny, 50);
  EXPECT_EQ(region.maxx, 300);
  EXPECT_EQ(region.maxy, 400);
  EXPECT_EQ(region.id, 12);
  EXPECT_EQ(region.type, "red");
  EXPECT_EQ(region.count, 0);
  // The second region took the counter's next value before its own id 3 replaced it.
  EXPECT_EQ(game.sim.level.nextRegionId, 14);

  ASSERT_EQ(game.sim.level.markers.size(), 2u);
  EXPECT_EQ(game.sim.level.markers.front().image, game.images.effectBase + 17);
  EXPECT_EQ(game.sim.level.markers.back().image, 120);
  EXPECT_EQ(game.sim.level.markers.back().entity, &game.sim.world.entities[1]);
}

// The four colour names match in exact case. Other text is read as a number and cut to an integer,
// so "12.9" gives 12 and "Blue" gives 0. The radius is cut too, 40.7 to 40.
TEST_F(LevelReader, LightImageNamesAndNumbers) {
  struct Case {
    const char* image;
    int32_t expected;
  };
  const Case cases[] = {{"green", 100}, {"red", 101}, {"blue", 102}, {"purple", 103},
                        {"Blue", 0},    {"7", 7},     {"12.9", 12}};
  for (const Case& c : cases) {
    ASSERT_TRUE(LoadText(std::string("Entity(1,1,2,box)\nLight(") + c.image + ",40.7,300,2)\n"));
    ASSERT_EQ(game.sim.level.lights.size(), 1u) << c.image;
    const Light& light = game.sim.level.lights.front();
    EXPECT_EQ(light.image, c.expected) << c.image;
    EXPECT_EQ(light.rad, 40.0);
    EXPECT_EQ(light.range, 300.0);
    EXPECT_EQ(light.parent, &game.sim.world.entities[1]);
    // A light holds a pointer to its parent's center, not a copy, so it follows the entity and is
    // valid only as long as that entity is.
    EXPECT_EQ(light.pos, &game.sim.world.entities[1].center);
  }
}

// Loading empties the region list but leaves the counter alone. Id 40 lifts it to 41, and
// CreateRegion steps it before giving it out, hence 42. The separate LevelObjects has its own
// counter, which starts with id 1.
TEST_F(LevelReader, RegionIdsCountOnAcrossLevels) {
  LevelObjects level;
  EXPECT_EQ(CreateRegion(level, 0, 0, 1, 1)->id, 1);
  EXPECT_EQ(CreateRegion(level, 0, 0, 1, 1)->id, 2);
  ASSERT_TRUE(LoadText("Region(0,0,1,1,40,)\n"));
  ASSERT_TRUE(LoadText("Particle(0,0,0,0,0,0,1,1,0)\n"));
  EXPECT_TRUE(game.sim.level.regions.empty());
  EXPECT_EQ(CreateRegion(game.sim.level, 0, 0, 1, 1)->id, 42);
}

// The reset comes before the file is known to be readable, so a failed load leaves an empty level
// and not the old one. The camera and the jump latch are outside the reset and keep their values.
TEST_F(LevelReader, LoadingResetsTheLevelStateEvenWhenTheFileIsMissing) {
  ASSERT_TRUE(LoadText("Entity(1,1,2,box)\nNewTrigger\nNewTrigger\nCam(10,20,0.5)\n"));
  game.sim.players[0].shockDisabled = 1;
  game.sim.players[1].grabDisabled = 1;
  game.sim.players[0].jumpLatch = 1;
  game.sim.script.levelFrame = 250;
  EXPECT_FALSE(LoadLevel(game, "levels\\missing.lvl"));
  EXPECT_EQ(game.sim.world.entityCount, 0);
  EXPECT_TRUE(game.sim.triggers.list.empty());
  EXPECT_EQ(game.sim.script.levelFrame, 0);
  EXPECT_EQ(game.sim.players[0].shockDisabled, 0);
  EXPECT_EQ(game.sim.players[1].grabDisabled, 0);
  EXPECT_EQ(game.sim.players[0].jumpLatch, 1);
  EXPECT_EQ(game.sim.camera.cameraPos, (Vec2{10, 20}));

  ASSERT_TRUE(LoadText("NewTrigger\n"));
  // The trigger count was reset as well, so ids start again from 0.
  EXPECT_EQ(game.sim.triggers.list.front().id, 0);
}

// A trigger file takes trigger lines only: its Entity line is ignored, and "Light it" stays an
// action where a level file would make a light. Its own loadtrigger line is ignored too, which
// keeps a file that names itself from loading without end. Its trigger becomes the current one, so
// the level's next Action line adds to it and not to the trigger begun before.
TEST_F(LevelReader, TriggerFilesAddToTheLevelsTriggers) {
  WriteFile("scripts\\doors.txt",
                         "NewTrigger\r\nEvent(levelstart())\r\nAction(createtip(Light it,1000,255,"
                         "255,0))\r\nloadtrigger(scripts\\doors.txt)\r\nEntity(1,1,9,box)\r\n");
  ASSERT_TRUE(LoadText(
      "NewTrigger\nloadtrigger(scripts\\doors.txt)\nAction(setvar(doors,2))\n"
      "loadtrigger(missing.txt)\n"));
  EXPECT_EQ(game.sim.world.entityCount, 0);
  ASSERT_EQ(game.sim.triggers.list.size(), 2u);
  const Trigger& loaded = game.sim.triggers.list.back();
  EXPECT_EQ(loaded.id, 1);
  EXPECT_EQ(loaded.events[1], "levelstart()");
  EXPECT_EQ(loaded.actions[1], "createtip(Light it,1000,255,255,0)");
  EXPECT_EQ(loaded.actions[2], "setvar(doors,2)");
  // A missing trigger file puts a red message on the board, and the level still loads. The text is
  // the path joined to "not found" without a space.
  ASSERT_EQ(game.sim.board.messages.size(), 1u);
  const Message& message = game.sim.board.messages.back();
  EXPECT_EQ(message.text, "missing.txtnot found");
  EXPECT_EQ(message.life, 1000);
  EXPECT_EQ(message.red, 255);
  EXPECT_EQ(message.green, 0);
  EXPECT_EQ(message.blue, 0);
}

// "loadtrigger" of a device, a directory or a file beyond what the level may still read is
// reported like a missing file; the level file and its trigger files share the size limit.
TEST_F(LevelReader, HostileTriggerFilesAreRefusedLikeMissingOnes) {
  WriteFile("scripts\\small.txt", "NewTrigger\r\nAction(setvar(a,1))\r\n");
  const std::string level =
      "loadtrigger(/dev/zero)\nloadtrigger(scripts)\nloadtrigger(scripts\\big.txt)\n"
      "loadtrigger(scripts\\small.txt)\n";
  // big.txt fills exactly what the level file leaves of the limit, so small.txt no longer fits.
  {
    // The inner block closes the file before its size is changed.
    std::ofstream big(dir.Path() / "scripts" / "big.txt", std::ios::binary);
  }
  // resize_file fills the new length with zero bytes. The size leaves no slack, so big.txt fits
  // only because the two refused paths before it used up nothing of the limit.
  std::filesystem::resize_file(dir.Path() / "scripts" / "big.txt", kMaxTextBytes - level.size());
  ASSERT_TRUE(LoadText(level));
  std::vector<std::string> texts;
  for (const Message& m : game.sim.board.messages) texts.push_back(m.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"/dev/zeronot found", "scriptsnot found",
                                             "scripts\\small.txtnot found"}));
  // big.txt was read: one line of zero bytes, which is no trigger line.
  EXPECT_TRUE(game.sim.triggers.list.empty());

  // A level file beyond the limit, or a device, is not a level.
  {
    std::ofstream huge(dir.Path() / "levels" / "huge.lvl", std::ios::binary);
  }
  std::filesystem::resize_file(dir.Path() / "levels" / "huge.lvl", kMaxTextBytes + 1);
  EXPECT_FALSE(LoadLevel(game, "levels\\huge.lvl"));
  EXPECT_FALSE(LoadLevel(game, "/dev/zero"));
}

// Each table gets more lines than it can hold. The surplus must be dropped without ending the
// load, which the Marker and Cam lines at the end show.
TEST_F(LevelReader, SurplusRecordsAreIgnoredAndTheRestLoads) {
  std::string text;
  for (int k = 0; k < kMaxEntities + 3; ++k) {
    text += "Entity(1,1," + std::to_string(k + 2) + ",box)\n";
  }
  // The last entity was refused: its particle and constraint find no parent.
  const std::string refused = std::to_string(kMaxEntities + 4);
  text += "Particle(0,0,0,0,0,1,1," + refused + ",0)\n";
  for (int k = 0; k < kMaxParticles + 5; ++k) {
    text += "Particle(" + std::to_string(k) + ",0,0,0,0,1," + std::to_string(k + 2) + ",1,0)\n";
  }
  // The second particle id runs from 3 to kMaxParticles + 1, so it names a stored particle and
  // never particle 2 itself. Only the full table can then refuse a constraint.
  for (int k = 0; k < kMaxConstraints + 5; ++k) {
    text += "Constraint(2," + std::to_string(k % (kMaxParticles - 1) + 3) + ",1,1,1,1)\n";
  }
  for (int k = 0; k < kMaxLiquidBoxes + 2; ++k) text += "LiquidBox(1,3,2,water)\n";
  for (size_t k = 0; k < kMaxRegions + 2; ++k) {
    text += "Region(0,0,10,10," + std::to_string(k + 1) + ",)\n";
  }
  text += "Marker(2,0)\nCam(1,2,0.5)\n";
  ASSERT_TRUE(LoadText(text));
  World& world = game.sim.world;
  EXPECT_EQ(world.entityCount, kMaxEntities);
  EXPECT_EQ(world.particleCount, kMaxParticles);
  // Particle ids start at 2, so the last slot holds kMaxParticles + 1. This also shows that the
  // particle without a parent took no slot.
  EXPECT_EQ(world.particles[kMaxParticles].id, kMaxParticles + 1);
  EXPECT_EQ(world.constraintCount, kMaxConstraints);
  EXPECT_EQ(world.liquidBoxCount, kMaxLiquidBoxes);
  EXPECT_EQ(game.sim.level.markers.size(), 1u);
  EXPECT_EQ(game.sim.level.regions.size(), kMaxRegions);
  EXPECT_EQ(game.sim.level.regions.back().id, static_cast<int32_t>(kMaxRegions));
  EXPECT_EQ(game.sim.camera.cameraPos, (Vec2{1, 2}));
}

// Here the limit is that of one entity's own arrays. The constraints use particle ids 2 to
// kMaxEntityRefs, so each joins two different particles that the lines above made.
TEST_F(LevelReader, EntityArraysStopAtTheirCapacity) {
  std::string text = "Entity(1,1,2,box)\n";
  for (int k = 0; k < kMaxEntityRefs + 10; ++k) {
    text += "Particle(0," + std::to_string(k) + ",0,0,0,1," + std::to_string(k + 1) + ",2,0)\n";
  }
  for (int k = 0; k < kMaxEntityRefs + 10; ++k) {
    text += "Constraint(1," + std::to_string(k % (kMaxEntityRefs - 1) + 2) + ",1,1,1,2)\n";
  }
  ASSERT_TRUE(LoadText(text));
  const Entity& body = game.sim.world.entities[1];
  EXPECT_EQ(body.particleCount, kMaxEntityRefs);
  EXPECT_EQ(body.constraintCount, kMaxEntityRefs);
  // A particle left out of the full array still has the entity as its parent, so code that walks
  // the entity's array does not reach every particle that belongs to it.
  for (int k = 1; k <= game.sim.world.particleCount; ++k) {
    EXPECT_EQ(game.sim.world.particles[k].parent, &body);
  }
}

}  // namespace
}  // namespace tandem
